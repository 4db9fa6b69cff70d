#pragma once
// The bridge to Android Java classes: static fields and methods, object creation, and proxies
// through which Java code calls back into the game. On Android the host installs the real
// bridge; everywhere else there is none, and code that needs Java asks IsAndroid() first. Tests
// install FakeJavaBridge.
//
// Threads: a proxy's handler runs on whatever thread Java calls it from.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace gd {

// A Java object held by the bridge; id 0 is null.
struct JavaObject {
    long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaObject&) const = default;
};

// An argument of a Java call: a string or an object.
using JavaValue = std::variant<std::string, JavaObject>;

class IJavaBridge {
  public:
    virtual ~IJavaBridge() = default;
    // The value of a static object field; null when the class or the field is missing.
    virtual JavaObject GetStaticObjectField(const std::string& className,
                                            const std::string& field) = 0;
    // A new object of `className` built with `args`; null when that fails.
    virtual JavaObject NewObject(const std::string& className,
                                 const std::vector<JavaValue>& args) = 0;
    // Calls a static void method; failures are logged by the bridge.
    virtual void CallStatic(const std::string& className, const std::string& method,
                            const std::vector<JavaValue>& args) = 0;
    // A Java object implementing `interfaceName`; each call of one of its methods runs
    // `handler` with the method's name and its string arguments.
    using ProxyHandler =
        std::function<void(const std::string& method, const std::vector<std::string>& args)>;
    virtual JavaObject CreateProxy(const std::string& interfaceName, ProxyHandler handler) = 0;
    // Forgets a proxy: calls that still arrive for it are dropped.
    virtual void ReleaseProxy(JavaObject proxy) = 0;
};

class JavaBridge {
  public:
    // The program runs on Android: a bridge is there.
    static bool IsAndroid() { return Current() != nullptr; }
    static void Install(std::shared_ptr<IJavaBridge> bridge);
    static std::shared_ptr<IJavaBridge> Current();
};

}  // namespace gd
