#pragma once
// Display teardown: stops every clip of a subtree, lets go of the pixel data of every bitmap in it, takes
// every child out of its container and (with parentDelete) detaches the subtree's root.
//
// Bitmap data is reference counted: the teardown clears each Bitmap's reference and frees the pixels at
// once when that Bitmap was their only holder. Data that another owner still holds (above all every bitmap
// of the bitmap cache) is never freed under it.
#include "rt/display.h"

namespace game {

class McInBmpDisposer {
  public:
    // Children taken out of one container at most per call (a child that will not leave stays in place).
    static constexpr int STEP_MAX = 500;

    McInBmpDisposer() = default;
    void deleteDisplayObject(const rt::DisplayObjectPtr& object, bool parentDelete = true) const;

  private:
    static void teardown(const rt::DisplayObjectPtr& object, bool parentDelete);
};

}  // namespace game
