/*
 * Gives scenes shared steps for leaving: letting go of input, disposing of children and going
 * quiet, each skipping managers that do not exist.
 */
#include "scene/SceneTeardown.h"

#include "Main.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Pro.h"
#include "system/AdManager.h"
#include "system/ButtonManager.h"
#include "system/MyClickManager.h"

namespace game {

void releaseSceneInput(rt::DisplayObjectContainer& scene) {
    if (auto m = Main::getInstance()) {
        if (m->myClickManager) m->myClickManager->removeEventListenerAll(scene.shared_from_this());
        // Unlike the click entries above, this call names no scene, so it is not limited to the
        // one passed in.
        if (m->buttonManager) m->buttonManager->removeEventListenerAll();
        if (m->adManager) m->adManager->closeAllAdsAndJisha();
    }
    rt::stopAll(scene);
}

void disposeSceneChildren(rt::DisplayObjectContainer& scene) {
    rt::stopAll(scene);
    if (auto m = Main::getInstance(); m && m->mcInBmpDisposer) {
        // A copy of the list, so the loop stays valid if disposing of a child changes the scene's
        // own list.
        const auto kids = scene.children();
        for (const auto& child : kids) m->mcInBmpDisposer->deleteDisplayObject(child);
    }
    scene.removeChildren();
}

void standbySceneOutput() {
    auto m = Main::getInstance();
    if (!m) return;
    if (m->adManager) m->adManager->closeAllAdsAndJisha();
    if (m->pro) m->pro->stopBGM();  // the music stops
}

}  // namespace game
