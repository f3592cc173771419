#pragma once
// Labels that fit their box: a name or a button label is shown whole on one line (or on the lines it was given),
// its type made smaller until it fits, never broken inside a word nor cut at the box's edges.
#include "rt/text.h"

namespace game::fittext {

// The space a field's box leaves for its text (the box less the margin the text is laid out in).
double innerWidth(const rt::TextField& t);
double innerHeight(const rt::TextField& t);
// The laid-out text lies within the box.
bool fits(const rt::TextField& t);

// Sets the text and makes it fit: the field keeps the type size its format has as the largest, and the text
// takes the lines it brings ("\n") only; while it is wider or taller than the box the size goes down by one
// pixel, to minSize at the least. Returns the size the text was given.
double setFitted(rt::TextField& t, const std::string& text, double minSize = 10);

}  // namespace game::fittext
