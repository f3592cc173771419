#pragma once
// Builds a scene from its library symbol (class linkage), or bare when the library lacks it.
#include <memory>
#include <string>

#include "rt/library.h"
#include "system/BaseClass.h"

namespace game {

template <class T>
std::shared_ptr<T> createSceneFromLibrary(const std::string& symbol) {
    auto& lib = rt::Library::instance();
    lib.registerClass<T>(symbol);
    std::shared_ptr<T> scene;
    if (lib.findSymbol(symbol)) scene = lib.createAs<T>(symbol);
    if (!scene) {
        BaseClass::logError("SceneController",
                            "createScene() @ the library has no clip \"" + symbol + "\"; the scene is bare");
        scene = std::make_shared<T>();
        scene->construct();
    }
    return scene;
}

}  // namespace game
