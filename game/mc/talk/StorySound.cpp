/*
 * Sends each sound request two ways: first as a line of text to the recorder, then to the
 * SoundMaster, which is looked up afresh on each call. A request is therefore recorded even when
 * there is no root object to play it.
 */
#include "mc/talk/StorySound.h"

#include "Main.h"
#include "lib/SoundMaster.h"

namespace game::StorySound {

namespace {
std::function<void(const std::string&)>& recorder() {
    // A static inside the function is created on first use, so it does not depend on the
    // initialization order of other files. Setting an empty function turns recording off.
    static std::function<void(const std::string&)> r;
    return r;
}
SoundMaster* sound() {
    auto m = Main::getInstance();
    return m ? m->soundMaster.get() : nullptr;
}
void tell(const std::string& call) {
    if (recorder()) recorder()(call);
}
// The cast cuts the fraction off, so 500.9 is told as "500".
std::string ms(double v) { return std::to_string(static_cast<long>(v)); }
}  // namespace

void setRecorder(std::function<void(const std::string&)> r) { recorder() = std::move(r); }

void playSE(const std::string& name) {
    tell("playSE " + name);
    if (auto s = sound()) s->playSE(name);
}
void stopSE(const std::string& name) {
    tell("stopSE " + name);
    if (auto s = sound()) s->stopSE(name);
}
void stopSEAll() {
    tell("stopSEAll");
    if (auto s = sound()) s->stopSEAll();
}
void playBGM(const std::string& name) {
    tell("playBGM " + name);
    if (auto s = sound()) s->playBGM(name);
}
void playFadeBGM(const std::string& name, double msec) {
    tell("playFadeBGM " + name + " " + ms(msec));
    if (auto s = sound()) s->playFadeBGM(name, msec);
}
void stopBGM() {
    tell("stopBGM");
    if (auto s = sound()) s->stopBGM();
}
void stopFadeBGM(double msec) {
    tell("stopFadeBGM " + ms(msec));
    if (auto s = sound()) s->stopFadeBGM(msec);
}

}  // namespace game::StorySound
