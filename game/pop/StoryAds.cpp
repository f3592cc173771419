#include "pop/StoryAds.h"

#include "Main.h"
#include "system/Ad/VideoAdResult.h"
#include "system/AdManager.h"

namespace game::StoryAds {

namespace {
AdManager* ads() {
    auto m = Main::getInstance();
    return m ? m->adManager.get() : nullptr;
}
}  // namespace

// The facade of this build shows no banner and no rectangle, so there is nothing to close.
void closeRectan() {}
void closeFooter() {}

// The facade's video request answers by itself whether it can play ("failed" when nothing is in stock).
bool isReadyRewardedAd() { return ads() != nullptr; }

void playRewardedAd(const std::string& eventName, const std::weak_ptr<void>& owner,
                    std::function<void(const std::string&)> callback) {
    auto guarded = [owner, callback = std::move(callback)](const std::string& result) {
        if (owner.expired() || !callback) return;
        callback(result);
    };
    auto* a = ads();
    if (!a) {
        guarded(VideoAdResult::FAILED);
        return;
    }
    a->playInterstitial(eventName, guarded);
}

}  // namespace game::StoryAds
