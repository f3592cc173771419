// The program `cafe`: the runtime's start-up and main loop with the game's root object on the stage.
#include "Main.h"
#include "rt/app.h"
#include "rt/stage.h"

int main(int argc, char** argv) {
    int code = rt::runApp(argc, argv, [] { game::start(); });
    // The display tree goes while the runtime's per-frame broadcaster still exists.
    rt::Player::instance().reset();
    return code;
}
