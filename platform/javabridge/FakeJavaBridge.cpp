/*
 * Records outgoing Java calls as text and hands back objects that are no more than an id with a
 * recorded name. Ids count up from 1, so 0 stays the null object, and names are kept as long as
 * the bridge lives. A proxy is an id mapped to a handler, which Invoke runs in Java's place. One
 * mutex guards all this state; Make and Text rely on their caller holding it.
 */
#include "platform/javabridge/FakeJavaBridge.h"

#include <thread>

namespace gd {
namespace {
// "a.b.Listener" gives "Listener"; a name without a dot comes back whole.
std::string LastName(const std::string& qualified) {
    const auto dot = qualified.rfind('.');
    return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
}
}  // namespace

JavaObject FakeJavaBridge::Make(std::string name) {
    JavaObject o{next_++};
    names_[o.id] = std::move(name);
    return o;
}

std::string FakeJavaBridge::Text(const JavaValue& v) const {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    const auto& o = std::get<JavaObject>(v);
    if (!o) return "null";
    auto it = names_.find(o.id);
    // An id this bridge did not hand out reads as "?".
    return it == names_.end() ? "?" : it->second;
}

JavaObject FakeJavaBridge::GetStaticObjectField(const std::string& className,
                                                const std::string& field) {
    std::lock_guard lock(mutex_);
    calls_.push_back({"field", className, field, {}});
    return Make("activity");
}

JavaObject FakeJavaBridge::NewObject(const std::string& className,
                                     const std::vector<JavaValue>& args) {
    std::lock_guard lock(mutex_);
    Call c{"new", className, "", {}};
    for (const auto& a : args) c.args.push_back(Text(a));
    calls_.push_back(std::move(c));
    return Make(LastName(className));
}

void FakeJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                const std::vector<JavaValue>& args) {
    std::lock_guard lock(mutex_);
    Call c{"static", className, method, {}};
    for (const auto& a : args) c.args.push_back(Text(a));
    calls_.push_back(std::move(c));
}

JavaObject FakeJavaBridge::CreateProxy(const std::string& interfaceName, ProxyHandler handler) {
    std::lock_guard lock(mutex_);
    JavaObject o = Make("proxy:" + LastName(interfaceName));
    proxies_[o.id] = {interfaceName, std::move(handler)};
    return o;
}

void FakeJavaBridge::ReleaseProxy(JavaObject proxy) {
    std::lock_guard lock(mutex_);
    // The name stays in names_, so NameOf still works for a released proxy.
    proxies_.erase(proxy.id);
}

std::vector<FakeJavaBridge::Call> FakeJavaBridge::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakeJavaBridge::Call> FakeJavaBridge::StaticCalls(const std::string& className) const {
    std::vector<Call> out;
    // calls() takes the lock itself and returns a copy; locking here as well would deadlock.
    for (auto& c : calls())
        if (c.kind == "static" && c.className == className) out.push_back(c);
    return out;
}

std::string FakeJavaBridge::NameOf(JavaObject object) const {
    std::lock_guard lock(mutex_);
    return Text(object);
}

int FakeJavaBridge::Invoke(const std::string& interfaceName, const std::string& method,
                           const std::vector<std::string>& args, bool offThread) {
    // Handlers are copied under the lock and run without it, so a handler may call the bridge
    // again without blocking on a mutex its own caller holds.
    std::vector<ProxyHandler> handlers;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, p] : proxies_)
            if (p.interfaceName == interfaceName) handlers.push_back(p.handler);
    }
    auto run = [&] {
        for (auto& h : handlers) h(method, args);
    };
    if (offThread) {
        std::thread t(run);
        // Joining keeps the captured references valid while the thread runs.
        t.join();
    } else {
        run();
    }
    return static_cast<int>(handlers.size());
}

int FakeJavaBridge::liveProxies() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(proxies_.size());
}

}  // namespace gd
