/*
 * Passes ad requests on to Main's AdManager, looked up afresh on each call; without one, closing
 * does nothing and no video counts as ready.
 */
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

void closeRectan() {
    if (auto* a = ads()) a->closeRectan();
}
void closeFooter() {
    if (auto* a = ads()) a->closeFooter();
}

bool isReadyRewardedAd() {
    auto* a = ads();
    return a && a->isReadyRewardedAd();
}

void playRewardedAd(const std::string& eventName, const std::weak_ptr<void>& owner,
                    std::function<void(const std::string&)> callback) {
    // The owner is checked when the result arrives, not when the video starts.
    auto guarded = [owner, callback = std::move(callback)](const std::string& result) {
        if (owner.expired() || !callback) return;
        callback(result);
    };
    auto* a = ads();
    if (!a) {
        // This result arrives before playRewardedAd() returns, so callers must set up their state
        // first.
        guarded(VideoAdResult::FAILED);
        return;
    }
    a->playRewardedAd(eventName, guarded);
}

}  // namespace game::StoryAds
