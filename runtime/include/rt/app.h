#pragma once
// The program's start-up and main loop, shared by app/main.cpp and the tests: flags over the settings file,
// the device profile, the library, the backend, then ticks until the app exits.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rt/stage.h"

namespace rt {

// One line of an input script (docs/ARCHITECTURE.md, "Input scripts"): at tick `frame`, before its input
// step, `event` is queued. Pointer coordinates are in stage units.
struct ScriptEvent {
    uint64_t frame = 0;
    InputEvent event;
    bool stageUnits = false;  // pointer events: x, y are stage units, converted on queueing
};

// Parses a script; throws std::runtime_error "NAME: line N: ..." on the first bad line.
std::vector<ScriptEvent> parseInputScript(const std::string& text, const std::string& name);

// Key names of scripts: back (= escape), enter, space, menu, backspace, a number, or one character.
bool keyCodeByName(const std::string& name, uint32_t& code);

// The program. startGame builds the game's root object on the stage; without it the runtime's demo clip
// "RuntimeFixture" is shown. Returns the exit code.
int runApp(int argc, char** argv, std::function<void()> startGame);

}  // namespace rt
