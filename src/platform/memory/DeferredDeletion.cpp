#include "platform/memory/DeferredDeletion.h"

namespace Platform {

namespace {
bool flushing = false;
} // namespace

// The objects being deleted by a flush. It swaps buffers with the queue, so both keep their
// capacity and a flush allocates nothing once they have grown to the frame's needs.
std::vector<DeferredDeletion::Entry>& DeferredDeletion::Batch() {
    static std::vector<Entry> batch = [] {
        std::vector<Entry> b;
        b.reserve(64);
        return b;
    }();
    return batch;
}

std::vector<DeferredDeletion::Entry>& DeferredDeletion::Queue() {
    static std::vector<Entry> queue = [] {
        std::vector<Entry> q;
        q.reserve(64);
        return q;
    }();
    return queue;
}

void DeferredDeletion::Flush() {
    // A destructor that flushes again leaves its objects to the flush under way.
    if (flushing) {
        return;
    }
    struct Scope {
        Scope() { flushing = true; }
        ~Scope() { flushing = false; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope;
    std::vector<Entry>& queue = Queue();
    std::vector<Entry>& batch = Batch();
    // A destructor may queue more objects; keep going until the queue stays empty.
    while (!queue.empty()) {
        batch.swap(queue);
        batch.clear();
    }
}

} // namespace Platform
