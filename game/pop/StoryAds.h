#pragma once
// What the story popups ask of the ad facade, in one place: the rectangle and footer banner closed while a
// story screen is up, and the rewarded video that unlocks a sub story. The video's callback is held through
// a weak handle of its owner, so a result that comes after the owner's teardown is dropped.
#include <functional>
#include <memory>
#include <string>

namespace game::StoryAds {

void closeRectan();
void closeFooter();
bool isReadyRewardedAd();
// Plays a rewarded video with the event name; callback gets exactly one result text (VideoAdResult), at once
// when nothing can be played, and only while owner is alive.
void playRewardedAd(const std::string& eventName, const std::weak_ptr<void>& owner,
                    std::function<void(const std::string& result)> callback);

}  // namespace game::StoryAds
