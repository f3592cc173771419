#include "common/FitText.h"

#include <algorithm>

namespace game::fittext {

namespace {
constexpr double MARGIN = 2;  // the text field's own margin on each side
constexpr double EPS = 0.01;
}  // namespace

double innerWidth(const rt::TextField& t) { return t.boxWidth() - 2 * MARGIN; }
double innerHeight(const rt::TextField& t) { return t.boxHeight() - 2 * MARGIN; }

bool fits(const rt::TextField& t) {
    return t.textWidth() <= innerWidth(t) + EPS && t.textHeight() <= innerHeight(t) + EPS;
}

double setFitted(rt::TextField& t, const std::string& text, double minSize) {
    // The largest size is the field's own; a field fitted before remembers it in its default format.
    rt::TextFormat f = t.defaultTextFormat();
    const double largest = f.size.value_or(12);
    t.wordWrap = false;  // a label breaks only where its text says so
    double size = largest;
    for (;;) {
        f.size = size;
        t.setDefaultTextFormat(f);
        t.setText(text);
        if (fits(t) || size <= minSize) break;
        size = std::max(minSize, size - 1);
    }
    // The next text starts again from the largest size.
    f.size = largest;
    rt::TextFormat keep = f;
    t.setDefaultTextFormat(keep);
    rt::TextFormat now;
    now.size = size;
    t.setTextFormat(now);
    return size;
}

}  // namespace game::fittext
