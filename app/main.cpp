// The program `cafe`: the runtime's start-up and main loop with the game's root object on the stage. The
// program names itself to the runtime and hands it the game's own flags.
#include "Main.h"
#include "rt/app.h"
#include "rt/stage.h"
#include "system/AppConfig.h"

int main(int argc, char** argv) {
    rt::AppSetup setup;
    setup.identity.programName = "cafe";
    setup.identity.folderName = "cafe";
    setup.identity.userAgent = "cafe/1";
    setup.identity.descriptorId = "local.cafe.game";
    setup.flags = game::AppConfig::settingFlags();
    setup.startGame = [] { game::start(); };
    int code = rt::runApp(argc, argv, setup);
    // The display tree goes while the runtime's per-frame broadcaster still exists.
    rt::Player::instance().reset();
    return code;
}
