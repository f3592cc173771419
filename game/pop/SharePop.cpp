/*
 * Builds the share text and picture once in construct() and hands them out on each press of the
 * share button. The button handlers only leave a code in buttonFlg, and play_loop acts on it. The
 * text exists twice, once for the field and once in shareStr, so a change of wording belongs in
 * buildShareText(), which makes both.
 */
#include "pop/SharePop.h"

#include "Main.h"
#include "lib/BitmapDataMaster.h"
#include "lib/SysUtil.h"
#include "pop/PopParts.h"
#include "pop/ScreenPops.h"
#include "rt/text.h"
#include "system/AdManager.h"
#include "system/AppConfig.h"

namespace game {

std::shared_ptr<SharePop> SharePop::create() { return createPop<SharePop>(SYMBOL); }

// With push app id "kb-suz", app name "汐見亭" and line break "\n", the second line ends in "/kb-suz"
// and the third starts with "#汐見亭". The name follows the # directly, so it should hold no space,
// which would end the hashtag early.
std::string SharePop::buildShareText(const std::string& apiHost, const std::string& pushAppId,
                                     const std::string& appName, const std::string& lineBreak) {
    std::string s = "汐見亭×繁盛日誌「ゆめかざ喫茶」";
    s += '\r';
    s += "アプリ→" + apiHost + "/" + pushAppId;
    s += lineBreak;
    s += "#" + appName + " #ノスタルジー #ケストレルベイ";
    return s;
}

void SharePop::construct() {
    registerPopTimeline();
    takeDialogAndBackground();
    std::weak_ptr<SharePop> self = std::static_pointer_cast<SharePop>(shared_from_this());
    addCloseButton(
        childOf(dialogMC, "button_close"),
        [self](rt::Event& e) {
            if (auto s = self.lock()) s->onClose(e);
        },
        0.9);
    button_share = childOf(dialogMC, "button_share");
    addCodeButton(button_share, [self] {
        if (auto s = self.lock()) s->buttonFlg = BUTTON_SHARE;
    });

    auto m = main.lock();
    // The link goes to the API host with the scheme of its setting (https unless set otherwise).
    const std::string host = AppConfig::apiHost();
    // Without Main the id and name fall back to fixed values, so the text is still complete.
    const std::string pushAppId = m ? m->push_app_id : std::string("kb-suz");
    const std::string appName = m ? m->appName : std::string("汐見亭");
    shareStr = buildShareText(host, pushAppId, appName, "\n\n");
    txt_share = childOf(dialogMC, "txt_share");
    if (auto t = std::dynamic_pointer_cast<rt::TextField>(txt_share)) {
        t->mouseEnabled = false;
        t->setText(buildShareText(host, pushAppId, appName, "\n"));
        t->setAutoSize(rt::AutoSize::Center);  // sized to the text, centred where it was placed
    }
    // Without the bitmap cache sharePicture stays null, and play_loop then shares the text with a
    // null picture.
    if (m && m->bitmapDataMaster)
        sharePicture = std::make_shared<rt::Bitmap>(m->bitmapDataMaster->getGameBmp(BMP_SHARE));
}

std::string SharePop::shownText() const { return fieldText(txt_share); }

void SharePop::popOpen() {
    openCommon();
    // Lowered on opening and raised again on closing, so a 1 from an earlier close does not linger
    // while the popup is up.
    _notifyParentAdActivate = 0;
    if (auto m = main.lock(); m && m->adManager) m->adManager->closeRectan();
}

void SharePop::play_loop() {
    switch (takeButton()) {
        case BUTTON_CLOSE:
            closeCommon();
            _notifyParentAdActivate = 1;
            break;
        // Neither the flag nor the open state changes here, so the player can share again.
        case BUTTON_SHARE: SysUtil::openShare(shareStr, sharePicture ? sharePicture->bitmapData() : nullptr); break;
        default: break;
    }
}

void SharePop::remove() {
    // The text has to be cleared while txt_share still points to the field.
    setFieldText(txt_share, "");
    txt_share.reset();
    button_share.reset();
    // The picture's data is the cache's shared copy: let go of it, never dispose it.
    if (sharePicture) sharePicture->setBitmapData(nullptr);
    sharePicture.reset();
    BasePop::remove();
}

}  // namespace game
