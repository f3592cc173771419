/*
 * Ties the story text window's class to its library symbol.
 */
#include "mc/pop/ScenarioTextWindow.h"

#include "rt/library.h"

namespace game {

void ScenarioTextWindow::registerClass() { rt::Library::instance().registerClass<ScenarioTextWindow>(SYMBOL); }

}  // namespace game
