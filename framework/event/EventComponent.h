#pragma once
// The game's publish-and-subscribe bus. Handlers run synchronously in registration order;
// duplicates run twice; Remove drops every handler of an id. Raising an id whose handler has
// another argument form throws InvalidCastException at that handler.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/BaseComponent.h"
#include "framework/core/Exceptions.h"
#include "framework/event/EZAction.h"

namespace LW {

class EventComponent : public BaseComponent {
  public:
    void Add(int key, std::function<void()> action) {
        Append(key, std::make_shared<EZAction<>>(std::move(action)));
    }
    template <class T>
    void Add(int key, std::function<void(T)> action) {
        Append(key, std::make_shared<EZAction<T>>(std::move(action)));
    }
    template <class T, class K>
    void Add(int key, std::function<void(T, K)> action) {
        Append(key, std::make_shared<EZAction<T, K>>(std::move(action)));
    }

    void Run(int key) { Raise<>(key); }
    template <class T>
    void Run(int key, T t) {
        Raise<T>(key, t);
    }
    template <class T, class K>
    void Run(int key, T t, K k) {
        Raise<T, K>(key, t, k);
    }

    void Remove(int key) { pairs.erase(key); }

    // The handlers of an id, as registered (tests and tools read it).
    size_t HandlerCount(int key) const {
        auto it = pairs.find(key);
        return it == pairs.end() ? 0 : it->second.size();
    }

  private:
    using List = std::vector<std::shared_ptr<IActionRun>>;

    void Append(int key, std::shared_ptr<IActionRun> action) {
        pairs[key].push_back(std::move(action));
    }

    template <class... Args>
    void Raise(int key, Args... args) {
        auto it = pairs.find(key);
        if (it == pairs.end()) return;
        // The walk covers the list as it was when the raise began; removing the id meanwhile
        // is harmless.
        const List handlers = it->second;
        for (const auto& h : handlers) {
            auto* action = dynamic_cast<EZAction<Args...>*>(h.get());
            if (!action)
                throw InvalidCastException(
                    "event " + std::to_string(key) +
                    ": a handler of another form is registered under this id");
            action->Run(args...);
        }
    }

    std::map<int, List> pairs;
};

}  // namespace LW
