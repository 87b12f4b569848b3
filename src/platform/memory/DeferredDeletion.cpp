#include "platform/memory/DeferredDeletion.h"

namespace Platform {

std::vector<DeferredDeletion::Entry>& DeferredDeletion::Queue() {
    static std::vector<Entry> queue = [] {
        std::vector<Entry> q;
        q.reserve(64);
        return q;
    }();
    return queue;
}

void DeferredDeletion::Flush() {
    std::vector<Entry>& queue = Queue();
    // A destructor may queue more objects; keep going until the queue stays empty.
    while (!queue.empty()) {
        std::vector<Entry> batch;
        batch.swap(queue);
        queue.reserve(batch.capacity());
        batch.clear();
    }
}

} // namespace Platform
