#include "system/SeHook.h"

namespace game {

SeHook::Player& SeHook::player() {
    static Player p;
    return p;
}

void SeHook::set(Player fn) { player() = std::move(fn); }

bool SeHook::isSet() { return static_cast<bool>(player()); }

void SeHook::play(const std::string& name) {
    // Copy first: the sound front may replace the hook while it runs.
    Player p = player();
    if (p) p(name);
}

}  // namespace game
