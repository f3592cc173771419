// The program `cafe`. Until the game's root object is plugged in here, the runtime shows its demo clip:
//   return rt::runApp(argc, argv, [] { game::start(); });
#include "rt/app.h"

int main(int argc, char** argv) { return rt::runApp(argc, argv, nullptr); }
