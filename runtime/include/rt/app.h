#pragma once
// The program's start-up and main loop, shared by app/main.cpp and the tests: flags over the settings file,
// the device profile, the library, the backend, then ticks until the app exits.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rt/platform.h"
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

// A flag of the program's own that sets one setting: "FLAG VALUE" (or "FLAG=VALUE") sets `key`.
struct SettingFlag {
    std::string flag;          // "--name"
    std::string key;           // the setting it sets
    std::string valueName;     // the value's name in the help line ("URL")
    std::string help;          // what the setting is, for the help line
    std::string defaultValue;  // the setting when neither a flag nor the settings file sets it ("": none)
    // Whether a value is good, and what a good one is ("a URL with its scheme"). A flag's value is checked as
    // the flag is read, the setting's final value (file or default) before the start-up goes on; a bad value
    // stops the program with exit code 2. No test: every value is good.
    std::function<bool(const std::string&)> valid;
    std::string expected;
};

// What the program hands to the runtime.
struct AppSetup {
    AppIdentity identity;            // becomes AppIdentity::current() before anything else runs
    std::vector<SettingFlag> flags;  // the program's own flags, after the runtime's in the help
    // Builds the game's root object on the stage; without it the runtime's demo clip "RuntimeFixture" is shown.
    std::function<void()> startGame;
};

// The program: flags, settings, start-up, then ticks until the app exits. Returns the exit code.
int runApp(int argc, char** argv, const AppSetup& setup);
// The same with the default identity and no flags of the program's own.
int runApp(int argc, char** argv, std::function<void()> startGame);

}  // namespace rt
