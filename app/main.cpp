// The program `cafe`: the runtime's start-up and main loop with the game's root object on the stage.
#include "Main.h"
#include "rt/app.h"

int main(int argc, char** argv) { return rt::runApp(argc, argv, [] { game::start(); }); }
