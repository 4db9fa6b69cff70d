#pragma once
// A list of listeners for a control's notice (a button's click, a toggle's value change).
// Listeners may add or remove listeners while the notice is sent: the send walks the list it
// started with, and a listener removed during the walk is not called.
#include <functional>
#include <memory>
#include <vector>

namespace gd {

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        auto e = std::make_shared<Entry>(Entry{nextId_++, std::move(fn)});
        entries_.push_back(e);
        return e->id;
    }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e->id == id) e->fn = nullptr;
        std::erase_if(entries_, [](const auto& e) { return !e->fn; });
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->fn = nullptr;
        entries_.clear();
    }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->fn) {
                auto fn = e->fn;  // the listener may remove itself
                fn(args...);
            }
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace gd
