/*
 * Independent helpers that keep no state of their own; numberFormat relies on numtext::toText for
 * its digits and only inserts the commas.
 */
#include "common/MyUtil.h"

#include <cmath>

#include "common/NumberText.h"
#include "rt/platform.h"
#include "rt/time.h"

namespace game {

int MyUtil::xGetRandom(int min, int max) {
    double r = rt::random::real();
    // Worked out in double, so a wide range cannot overflow int. For 1 to 1000 the span is 1000,
    // and r = 0.5 gives 1 + 500 = 501.
    double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(std::trunc(r * span)));
}

std::string MyUtil::trim(const std::string& text) {
    auto strip = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    size_t b = 0, e = text.size();
    while (b < e && strip(text[b])) ++b;
    while (e > b && strip(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string MyUtil::numberFormat(double number) {
    std::string s = numtext::toText(number);
    std::string out;
    out.reserve(s.size() + s.size() / 3);
    size_t i = 0;
    while (i < s.size()) {
        // A sign, point or letter is copied and ends the run of digits, so "NaN" passes through
        // unchanged.
        if (s[i] < '0' || s[i] > '9') {
            out += s[i++];
            continue;
        }
        size_t j = i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        size_t n = j - i;
        for (size_t k = 0; k < n; ++k) {
            out += s[i + k];
            // Digits still to come in this run: 1234567 gets its commas after the 1 (6 left) and
            // the 4 (3 left).
            size_t after = n - 1 - k;
            if (after > 0 && after % 3 == 0) out += ',';
        }
        i = j;
    }
    return out;
}

void MyUtil::webOpen(const std::string& address) {
    try {
        rt::sys::openURL(address);
    } catch (...) {
        // Opening a link is best effort.
    }
}

}  // namespace game
