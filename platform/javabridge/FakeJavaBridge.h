#pragma once
// The Java bridge of tests: records every call with its arguments as text, hands out objects
// with readable names, and lets the test call the methods of the proxies it created, from the
// test's thread or from another one (joined before the call returns), as Java would.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/javabridge/JavaBridge.h"

namespace gd {

class FakeJavaBridge final : public IJavaBridge {
  public:
    struct Call {
        std::string kind;               // "field", "new", "static"
        std::string className;          // the class
        std::string member;             // field or method name ("" for "new")
        std::vector<std::string> args;  // strings as they are, objects by name
    };

    JavaObject GetStaticObjectField(const std::string& className,
                                    const std::string& field) override;
    JavaObject NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<JavaValue>& args) override;
    JavaObject CreateProxy(const std::string& interfaceName, ProxyHandler handler) override;
    void ReleaseProxy(JavaObject proxy) override;

    // Test side. The calls so far, oldest first; the static method calls of one class.
    std::vector<Call> calls() const;
    std::vector<Call> StaticCalls(const std::string& className) const;
    // The name an object is recorded by: "activity" for a static field's value, the class's
    // last name for a new object, "proxy:" + the interface's last name for a proxy.
    std::string NameOf(JavaObject object) const;
    // Calls `method` of every live proxy of `interfaceName`; how many were called.
    int Invoke(const std::string& interfaceName, const std::string& method,
               const std::vector<std::string>& args, bool offThread = false);
    int liveProxies() const;

  private:
    JavaObject Make(std::string name);
    std::string Text(const JavaValue& v) const;

    mutable std::mutex mutex_;
    long long next_ = 1;
    std::map<long long, std::string> names_;
    struct Proxy {
        std::string interfaceName;
        ProxyHandler handler;
    };
    std::map<long long, Proxy> proxies_;
    std::vector<Call> calls_;
};

}  // namespace gd
