/*
 * Wraps each banner position's text in a constant object, so code that takes this type cannot be
 * handed an arbitrary string.
 */
#pragma once
// Where the ad extension places a banner: one text per shared instance; only these nine are passed around.
#include <string>

namespace game {

class MaxAdViewPosition {
  public:
    // The reference points into the object and stays valid only as long as it lives.
    const std::string& getPosition() const { return position_; }

    static const MaxAdViewPosition TOP_LEFT, TOP_CENTER, TOP_RIGHT, CENTER_LEFT, CENTERED, CENTER_RIGHT, BOTTOM_LEFT,
        BOTTOM_CENTER, BOTTOM_RIGHT;

  private:
    // Private and explicit, so outside code can copy an existing position but not make one from
    // new text.
    explicit MaxAdViewPosition(std::string p) : position_(std::move(p)) {}
    std::string position_;
};

// Defined after the class because its type must be complete; inline lets several source files
// include this header and share one object.
inline const MaxAdViewPosition MaxAdViewPosition::TOP_LEFT{"top_left"};
inline const MaxAdViewPosition MaxAdViewPosition::TOP_CENTER{"top_center"};
inline const MaxAdViewPosition MaxAdViewPosition::TOP_RIGHT{"top_right"};
inline const MaxAdViewPosition MaxAdViewPosition::CENTER_LEFT{"center_left"};
inline const MaxAdViewPosition MaxAdViewPosition::CENTERED{"centered"};
inline const MaxAdViewPosition MaxAdViewPosition::CENTER_RIGHT{"center_right"};
inline const MaxAdViewPosition MaxAdViewPosition::BOTTOM_LEFT{"bottom_left"};
inline const MaxAdViewPosition MaxAdViewPosition::BOTTOM_CENTER{"bottom_center"};
inline const MaxAdViewPosition MaxAdViewPosition::BOTTOM_RIGHT{"bottom_right"};

}  // namespace game
