#include "scene/RadioScene.h"

#include "Main.h"
#include "system/SceneFactory.h"

namespace game {

SceneClassRef RadioScene::sceneClass() {
    static const SceneClass cls{
        "RadioScene", [] { return std::static_pointer_cast<IFScene>(createSceneFromLibrary<RadioScene>(SYMBOL)); }};
    return &cls;
}

RadioScene::RadioScene() {
    if (auto m = Main::getInstance()) m->obiAdd();
}

}  // namespace game
