/*
 * Connects a caller's extension context to a native side chosen by extension id. createContext
 * asks the registered factory, or the built-in one if none is registered, and ties the native's
 * status sink to the new context. Calls go down through callArgs, and statuses come back through
 * StatusSink::send to deliver, which dispatches them as events until dispose drops the native. The
 * last part keeps one shared sprite on top of the stage where native views are drawn in device
 * pixels.
 */
#include "rt/extension.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "rt/display.h"
#include "rt/platform.h"
#include "rt/stage.h"

namespace rt {

namespace ext {
// The simulated native sides the runtime offers by itself (runtime/src/ext/).
std::shared_ptr<NativeExtension> builtInNative(const std::string& extensionId, const std::string& contextType);
bool hasBuiltInNative(const std::string& extensionId);
}  // namespace ext

namespace {
std::map<std::string, NativeExtensionFactory>& registry() {
    static std::map<std::string, NativeExtensionFactory> r;
    return r;
}
}  // namespace

bool extBool(const ExtValue& v) { return std::holds_alternative<bool>(v) && std::get<bool>(v); }

double extNumber(const ExtValue& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;
    return 0;
}

// Int and double both pass through extNumber, so 3 and 3.0 both give "3"; a bool or null gives an
// empty text.
std::string extText(const ExtValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (std::holds_alternative<int>(v) || std::holds_alternative<double>(v)) {
        std::ostringstream o;
        o << extNumber(v);
        return o.str();
    }
    return "";
}

// Text is put in quotes, so the number 5 and the text "5" stay distinguishable in a call log.
std::string extDescribe(const ExtValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return "null";
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    return extText(v);
}

NativeExtension::~NativeExtension() = default;

void StatusSink::send(const std::string& code, const std::string& level) const {
    auto ctx = context_.lock();
    if (!ctx || ctx->disposed()) return;
    if (synchronous) {
        ctx->deliver(code, level);
        return;
    }
    // The queued closure holds the context weakly, so a waiting status does not prolong its life;
    // deliver checks again, as the context may be disposed before the post runs.
    std::weak_ptr<ExtensionContext> weak = ctx;
    Player::instance().post([weak, code, level] {
        if (auto c = weak.lock()) c->deliver(code, level);
    });
}

// An empty factory removes the entry, after which a built-in native of the same id is used again.
void registerNativeExtension(const std::string& extensionId, NativeExtensionFactory factory) {
    if (factory)
        registry()[extensionId] = std::move(factory);
    else
        registry().erase(extensionId);
}

bool hasNativeExtension(const std::string& extensionId) {
    return registry().count(extensionId) > 0 || ext::hasBuiltInNative(extensionId);
}

std::shared_ptr<ExtensionContext> ExtensionContext::createContext(const std::string& extensionId,
                                                                  const std::string& contextType) {
    std::shared_ptr<NativeExtension> native;
    if (auto it = registry().find(extensionId); it != registry().end())
        native = it->second(contextType);
    else
        native = ext::builtInNative(extensionId, contextType);
    // A registered factory that returns null ends here too; the built-in one is not tried after
    // it.
    if (!native) throw std::runtime_error("no native extension \"" + extensionId + "\" on this device");
    std::shared_ptr<ExtensionContext> ctx(new ExtensionContext());
    ctx->id_ = extensionId;
    ctx->native_ = std::move(native);
    ctx->native_->sink.context_ = ctx;
    return ctx;
}

ExtensionContext::~ExtensionContext() { dispose(); }

ExtValue ExtensionContext::callArgs(const std::string& name, const std::vector<ExtValue>& args) {
    if (!native_) return {};
    auto keep = native_;  // a call may dispose the context
    return keep->call(name, args);
}

void ExtensionContext::dispose() {
    if (!native_) return;
    // native_ is emptied before the native's own dispose runs, so a nested dispose returns at once
    // and deliver drops statuses sent meanwhile.
    auto n = std::move(native_);
    native_.reset();
    n->dispose();
}

void ExtensionContext::deliver(const std::string& code, const std::string& level) {
    if (!native_) return;
    auto keep = shared_from_this();
    StatusEvent e(code, level);
    dispatchEvent(e);
}

// ---- the layer of native views ----

namespace {
std::weak_ptr<Sprite>& layerSlot() {
    static std::weak_ptr<Sprite> l;
    return l;
}
}  // namespace

std::shared_ptr<Sprite> nativeViewLayer() {
    auto& stage = Player::instance().stage();
    auto l = layerSlot().lock();
    // The slot is weak, so a layer nobody holds is made anew, as is one that sits under another
    // parent; a merely detached one is put back below.
    if (!l || (l->parentRaw() && l->parentRaw() != &stage)) {
        l = std::make_shared<Sprite>();
        l->name = "NativeViewLayer";
        layerSlot() = l;
    }
    if (l->parentRaw() != &stage) {
        stage.addChild(l);
        stage.unclippedLayer = l;
        Player::instance().drawWhileSuspendedWith(l);
    }
    raiseNativeViewLayer();
    return l;
}

void raiseNativeViewLayer() {
    auto l = layerSlot().lock();
    if (!l) return;
    auto& stage = Player::instance().stage();
    if (l->parentRaw() != &stage) return;
    stage.setChildIndex(l, stage.numChildren() - 1);
    // Device pixels to stage units: the inverse of the stage's "show all" transform (scale and offset).
    const Matrix d = stage.stageToDevice();
    // With scale 2 and offset 100 the layer gets scale 0.5 and x -50, so device pixel 100 lands on
    // stage 0. A zero scale counts as 1 to avoid dividing by it.
    const double s = d.a != 0 ? d.a : 1;
    l->scaleX = l->scaleY = 1 / s;
    l->x = -d.tx / s;
    l->y = -d.ty / s;
}

}  // namespace rt
