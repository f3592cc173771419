#pragma once
// The one place where the frame's widgets ask for a sound effect by name: standard buttons play their
// button sound here, the tween engine its bounce effects. The sound front installs its playSE with set()
// at start-up; until then (and in tests that install nothing) requests are dropped.
#include <functional>
#include <string>

namespace game {

class SeHook {
  public:
    using Player = std::function<void(const std::string& name)>;
    static void set(Player fn);
    static bool isSet();
    static void play(const std::string& name);

  private:
    static Player& player();
};

}  // namespace game
