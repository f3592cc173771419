#pragma once
// The game's loading cover, the library clip "Loading". Its inner view "_in" shows the loading view on
// frame 1 and the ad notice on frame 2, whose clip "cm_inter" holds the notice variants.
#include <memory>

#include "lib/BaseLoading.h"

namespace game {

class Loading : public BaseLoading {
  public:
    static constexpr const char* SYMBOL = "Loading";
    static constexpr int INTER_TYPE_NORMAL = 1;
    static constexpr int INTER_TYPE_REWARD = 2;
    static constexpr int INTER_TYPE_ANY = 3;

    Loading();
    // Builds the cover from the library (class linkage); without the symbol, a bare 18-frame cover made in
    // code, so that scene changes still work (an error line says so).
    static std::shared_ptr<Loading> create();

    void construct() override;
    void changeToPreInter() override;
    void changeToShowInterNow() override;

    std::shared_ptr<rt::MovieClip> _in;

  private:
    void showInterType(int frame);
};

}  // namespace game
