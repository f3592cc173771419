#pragma once
// Native extensions: a context per extension id through which the program calls named native functions
// with plain arguments and from which it receives status events (a code and a detail text).
//
// The native side of an extension is a NativeExtension registered under its id (registerNativeExtension).
// This runtime has no real device SDKs; the native sides it offers are simulations that speak exactly the
// wire their extension defines (runtime/src/ext/). A context for an id that nothing serves cannot be made:
// createContext throws, as creating the context of a missing extension fails on a device.
//
// Status events are queued and delivered between frames (step 2 of a tick, also while the stage is
// suspended), in the order sent; a native side may deliver synchronously instead, inside the call that
// causes the event. After dispose() nothing more is delivered and every call answers an empty value.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "rt/events.h"

namespace rt {

// An argument or result of a native function: nothing, a Boolean, an int, a Number or a text.
using ExtValue = std::variant<std::monostate, bool, int, double, std::string>;

// The status event of a context: type "status", the code and the detail text ("level" on the wire).
struct StatusEvent : Event {
    inline static constexpr const char* STATUS = "status";
    StatusEvent(std::string c, std::string l) : Event(STATUS), code(std::move(c)), level(std::move(l)) {}
    std::string code;
    std::string level;
};

// Reading results.
bool extBool(const ExtValue& v);             // a Boolean as it is; anything else false
std::string extText(const ExtValue& v);      // a text as it is, numbers written out, else ""
double extNumber(const ExtValue& v);         // an int or a Number; anything else 0
std::string extDescribe(const ExtValue& v);  // for logs and call records: true, 3, 0.5, "text", null

class ExtensionContext;

// What a native side uses to send status events to its context.
class StatusSink {
  public:
    // Queued for the next tick (default) or, when synchronous delivery is on, dispatched at once.
    void send(const std::string& code, const std::string& level) const;
    bool synchronous = false;

  private:
    friend class ExtensionContext;
    std::weak_ptr<ExtensionContext> context_;
};

// The native side of one extension context.
class NativeExtension {
  public:
    virtual ~NativeExtension();
    // A native function; throws std::invalid_argument for an unknown name or arguments of the wrong kind.
    virtual ExtValue call(const std::string& name, const std::vector<ExtValue>& args) = 0;
    // The context is disposed; the native side lets go of everything it shows.
    virtual void dispose() {}
    StatusSink sink;
};

using NativeExtensionFactory = std::function<std::shared_ptr<NativeExtension>(const std::string& contextType)>;

// Serves an id from now on (a later registration replaces an earlier one; nullptr removes it).
void registerNativeExtension(const std::string& extensionId, NativeExtensionFactory factory);
bool hasNativeExtension(const std::string& extensionId);

class ExtensionContext : public EventDispatcher, public std::enable_shared_from_this<ExtensionContext> {
  public:
    // Throws std::runtime_error when no native side serves the id.
    static std::shared_ptr<ExtensionContext> createContext(const std::string& extensionId,
                                                           const std::string& contextType = "");
    ~ExtensionContext() override;

    const std::string& extensionId() const { return id_; }
    bool disposed() const { return !native_; }

    ExtValue callArgs(const std::string& name, const std::vector<ExtValue>& args);
    template <class... A>
    ExtValue call(const std::string& name, A&&... args) {
        return callArgs(name, std::vector<ExtValue>{ExtValue(std::forward<A>(args))...});
    }
    void dispose();

    // The native side (tests and the simulations' controls).
    std::shared_ptr<NativeExtension> native() const { return native_; }

  private:
    friend class StatusSink;
    ExtensionContext() = default;
    void deliver(const std::string& code, const std::string& level);
    std::string id_;
    std::shared_ptr<NativeExtension> native_;
};

// A container above everything on the stage whose children are placed in device pixels, as native views
// (ads, web views) lie over the app's surface. It is made on first use, moved back on top whenever
// something is shown on it, and drawn also while the stage is suspended.
std::shared_ptr<class Sprite> nativeViewLayer();
// Puts the layer back on top of the stage and refreshes its transform (the stage's scaling may change).
void raiseNativeViewLayer();

}  // namespace rt
