/*
 * Runs the game menu in two stages: popOpen starts the popup with its dialog hidden, then openEnd
 * reveals the dialog with a short drop and fade that play_loop drives to its end. After that
 * play_loop steps the volume sliders and acts on the button code the listeners left. Information
 * and sharing are only announced to the parent through notices and leave the menu open, while the
 * recommended apps and the title are started from here.
 */
#include "pop/MenuPop.h"

#include "Main.h"
#include "lib/AnimHelper/AnimHelperManager.h"
#include "lib/OSInfo.h"
#include "lib/Pro.h"
#include "mc/pop/BaseSoundSlider.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "scene/TitleScene.h"
#include "system/AdManager.h"
#include "system/MyClickManager.h"
#include "system/SceneController.h"

namespace game {

std::shared_ptr<MenuPop> MenuPop::create() { return createPop<MenuPop>(SYMBOL); }

MenuPop::MenuPop() = default;
MenuPop::~MenuPop() = default;

void MenuPop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    auto m = main.lock();
    std::weak_ptr<MenuPop> self = std::static_pointer_cast<MenuPop>(shared_from_this());
    // The close button is a child of the popup, not of the dialog, so hiding the dialog does not
    // hide it; popOpen and the close branch switch it themselves.
    auto close = getChildByName("button_close");
    addCloseButton(
        close,
        [self](rt::Event& e) {
            if (auto s = self.lock()) s->onClose(e);
        },
        0.9);
    dialogAnimHelper = std::make_unique<AnimHelperManager>();
    if (close && m && m->pro) close->y -= m->pro->dispCorrectionY();

    // The listeners keep the code by value and the popup weakly, because they outlive this call
    // and must not keep the menu alive.
    auto button = [&](const char* name, int code) {
        auto b = childOf(dialogMC, name);
        addCodeButton(b, [self, code] {
            if (auto s = self.lock()) s->buttonFlg = code;
        });
        return b;
    };
    button_info = button("button_info", BUTTON_INFO);
    button_osusume = button("button_osusume", BUTTON_OSUSUME);
    button_share = button("button_share", BUTTON_SHARE);
    button_title = button("button_title", BUTTON_TITLE);
    // The recommended-apps page is a house-ads page, which only the phone and Windows builds have: elsewhere
    // the button would open nothing, so it is not shown.
    if (button_osusume && !OSInfo::isIos() && !OSInfo::isAndroid() && !OSInfo::isWindows()) {
        button_osusume->visible = false;
        // The title button, alone on its row, moves to the row's middle.
        if (button_title) button_title->x = (button_osusume->x + button_title->x) / 2;
    }

    mc_bgmSlider = childOf<SoundBgmSlider>(dialogMC, "mc_bgmSlider");
    mc_seSlider = childOf<SoundSeSlider>(dialogMC, "mc_seSlider");
    if (mc_bgmSlider) mc_bgmSlider->checkAlreadyInstalled();
    if (mc_seSlider) {
        mc_seSlider->checkAlreadyInstalled();
        mc_seSlider->setTouchSe("SE_BUTTON");
    }

    // Every pointer event on the menu goes to both sliders; each decides by its own bounds.
    if (m && m->myClickManager) {
        // Builds a listener that passes an event to the given slider method on both sliders; a
        // slider missing from the dialog is skipped.
        auto both = [self](void (BaseSoundSlider::*fn)(rt::Event&)) {
            return [self, fn](rt::Event& e) {
                auto s = self.lock();
                if (!s) return;
                if (s->mc_bgmSlider) ((*s->mc_bgmSlider).*fn)(e);
                if (s->mc_seSlider) ((*s->mc_seSlider).*fn)(e);
            };
        };
        auto me = shared_from_this();
        m->myClickManager->addEventListenerDownUp(me, both(&BaseSoundSlider::onDown), both(&BaseSoundSlider::onUp));
        m->myClickManager->addEventListenerMove(me, both(&BaseSoundSlider::onMove));
        m->myClickManager->addEventListenerOut(me, both(&BaseSoundSlider::onOut));
    }
}

void MenuPop::popOpen() {
    openCommon();
    _notifyParentAdActivate = 0;
    if (dialogMC) {
        dialogMC->visible = false;
        // The starting height of the drop: openEnd moves the dialog from -30 to 0.
        dialogMC->y = -30;
    }
    // The sliders outlast a closing of the menu, so their volumes are refreshed at each opening.
    if (mc_bgmSlider) mc_bgmSlider->refreshVol();
    if (mc_seSlider) mc_seSlider->refreshVol();
    if (closeButton) closeButton->visible = true;
}

void MenuPop::openEnd() {
    BasePop::openEnd();
    if (!dialogMC) return;
    dialogMC->visible = true;
    // Made visible at alpha 0, the dialog does not flash up before the fade has begun.
    dialogMC->setAlpha(0);
    dialogMC->scaleX = dialogMC->scaleY = 1;
    dialogAnimHelper->setMoveGravity(dialogMC, dialogMC->x, 0);
    dialogAnimHelper->setAlphaEasing(dialogMC, 1, 0.5);
    animStat = ANIM_OPEN;
}

void MenuPop::play_loop() {
    // The press is taken before the early returns, so one made while the menu is still opening is
    // dropped rather than acted on once the dialog has settled.
    const int code = takeButton();
    if (isPlaying()) return;
    if (animStat == ANIM_OPEN) {
        dialogAnimHelper->play_loop();
        if (!dialogAnimHelper->isMove()) animStat = ANIM_NONE;
        // The sliders get their first step in the frame after the animation has ended.
        return;
    }
    if (mc_bgmSlider) mc_bgmSlider->play_loop();
    if (mc_seSlider) mc_seSlider->play_loop();
    auto m = main.lock();
    switch (code) {
        case BUTTON_CLOSE:
            closeCommon();
            if (dialogMC) dialogMC->visible = false;
            // The parent may bring its ads back now; popOpen clears the notice for the next round.
            _notifyParentAdActivate = 1;
            if (closeButton) closeButton->visible = false;
            break;
        case BUTTON_INFO: notifyParentLineAtOpen = 1; break;
        case BUTTON_OSUSUME:
            if (m && m->adManager) m->adManager->_start_jishaWall();
            break;
        case BUTTON_SHARE: notifyParentShareOpen = 1; break;
        case BUTTON_TITLE:
            if (m && m->sceneController) m->sceneController->toScene(TitleScene::sceneClass());
            break;
        default: break;
    }
}

void MenuPop::remove() {
    // The helper animates the dialog, so it is ended before the base class takes the popup apart.
    if (dialogAnimHelper) dialogAnimHelper->remove();
    dialogAnimHelper.reset();
    button_info.reset();
    button_osusume.reset();
    button_share.reset();
    button_title.reset();
    if (mc_bgmSlider) mc_bgmSlider->remove();
    if (mc_seSlider) mc_seSlider->remove();
    mc_bgmSlider.reset();
    mc_seSlider.reset();
    BasePop::remove();
}

}  // namespace game
