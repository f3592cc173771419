#pragma once
// The sound calls of the story engine, in one place: each goes to the sound front of the root object (when
// there is one) and is also told to the recorder, when one is set, as "playSE SE_DOOR_OPEN",
// "playFadeBGM BGM_ENDING 500", "stopFadeBGM 1000", ... (tests read the story's sound cues from it).
#include <functional>
#include <string>

namespace game::StorySound {

void playSE(const std::string& name);
void stopSE(const std::string& name);
void stopSEAll();
void playBGM(const std::string& name);
void playFadeBGM(const std::string& name, double msec);
void stopBGM();
void stopFadeBGM(double msec = 1000);

void setRecorder(std::function<void(const std::string& call)> recorder);

}  // namespace game::StorySound
