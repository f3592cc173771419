#include "scene/StorePopLinks.h"

#include "rt/library.h"
#include "scene/StoreScene.h"

namespace game {

namespace {

// The popup placed in the scene's layout under the name, else one made from its library symbol and added
// on top; none when the library has no such popup.
template <typename T>
std::shared_ptr<T> findOrMake(StoreScene& scene, const char* name, const char* symbol) {
    if (auto child = scene.getChild<T>(name)) return child;
    auto& lib = rt::Library::instance();
    if (!lib.has(symbol)) return nullptr;
    auto made = lib.createAs<T>(symbol);
    if (!made) return nullptr;
    made->name = name;
    scene.addChild(made);
    return made;
}

}  // namespace

void bindStorePopups(StoreScene& scene, StorePopLinks& links) {
    // Each popup of play is bound here by its class once it exists; until then its link stays empty.
    (void)scene;
    (void)links;
    (void)&findOrMake<BasePop>;
}

bool makePrologue(StoreScene& scene, OpPopLink& link) {
    (void)scene;
    (void)link;
    return false;
}

}  // namespace game
