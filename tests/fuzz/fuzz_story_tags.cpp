// The tag cell of a story row: split at ",", each tag acted on by the story window (text size, typing speed,
// waits, key words, character and screen cues, sounds), and the cues handed on to a story picture.
#include <cstdint>
#include <memory>
#include <string>

#include "base/BaseWindow.h"
#include "common/SplitText.h"
#include "common/TextWrite.h"
#include "fuzz_support.h"
#include "mc/talk/StorySound.h"
#include "mc/talk/TalkPictureBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        game::StorySound::setRecorder([](const std::string&) {});  // sounds are recorded, never played
        return true;
    }();
    (void)quiet;
    const std::string cell = fuzz::text(data, size);
    auto window = std::make_shared<game::BaseWindow>();
    for (const auto& tag : game::splitText(cell, ',')) window->tagSet(tag);
    auto picture = std::make_shared<game::TalkPictureBase>();
    for (const std::string* cues : {&window->notifyParentCharExit, &window->notifyParentCharLeave,
                                    &window->notifyParentCharEnterShop, &window->notifyParentCharSit})
        for (int n : game::splitNumbers(*cues)) {
            picture->startCharExit(n);
            picture->startCharLeave(n);
            picture->startCharEnterShop(n);
            picture->startCharSit(n);
        }
    if (!window->notifyParentFadeAnim.empty()) picture->startFadeAnim(window->notifyParentFadeAnim);
    (void)game::TextWrite::escapeMarkup(cell);
    (void)game::TextWrite::splitCodePoints(cell);
    return 0;
}
