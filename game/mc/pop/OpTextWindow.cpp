/*
 * Registers the window class under its library symbol and nothing more.
 */
#include "mc/pop/OpTextWindow.h"

#include "rt/library.h"

namespace game {

void OpTextWindow::registerClass() { rt::Library::instance().registerClass<OpTextWindow>(SYMBOL); }

}  // namespace game
