#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform {

// Objects disposed during a frame (retired states, released controllers, removed callbacks'
// owners) are kept alive until the frame is over, so code that is still running inside one of
// their callbacks never touches freed memory. The frame loop flushes the queue after the
// frame; tests that step frames by hand call Flush() themselves.
class DeferredDeletion {
public:
    template <class T>
    static void Add(std::unique_ptr<T> object) {
        if (object) {
            Queue().push_back(Entry(object.release(), [](void* p) { delete static_cast<T*>(p); }));
        }
    }

    // Deletes everything queued, including what those deletions queue in turn.
    static void Flush();
    static std::size_t Pending() { return Queue().size(); }

private:
    using Entry = std::unique_ptr<void, void (*)(void*)>;
    static std::vector<Entry>& Queue();
    static std::vector<Entry>& Batch();
};

template <class T>
void DeferDelete(std::unique_ptr<T> object) {
    DeferredDeletion::Add(std::move(object));
}

} // namespace Platform
