#pragma once
// The popups and announcements of the title, the game menu, the café's announcements and the ending: their
// library symbols are bound to their classes here, so that a scene that places them (the café places
// pop_menu, pop_lineAt, pop_share, pop_review, pop_newMenu and mc_newYearDirection) builds them as their
// classes. Main's start-up calls registerScreenPopClasses() before the first scene is built.
#include <memory>
#include <string>

#include "rt/library.h"
#include "system/BaseClass.h"

namespace game {

void registerScreenPopClasses();

// A popup from its library symbol, or a bare one (no art) with a warning when the library lacks it.
template <class T>
std::shared_ptr<T> createPop(const std::string& symbol) {
    auto& lib = rt::Library::instance();
    lib.registerClass<T>(symbol);
    std::shared_ptr<T> pop;
    if (lib.findSymbol(symbol)) pop = lib.createAs<T>(symbol);
    if (!pop) {
        BaseClass::logWarning(symbol, "create() @ the library has no clip \"" + symbol + "\"; the popup is bare");
        pop = std::make_shared<T>();
        pop->construct();
    }
    return pop;
}

}  // namespace game
