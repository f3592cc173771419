/*
 * Converts between doubles and text and wraps doubles to 32-bit integers. toText takes the
 * shortest digits from to_chars and lays them out itself; toNumber checks the grammar by hand
 * before from_chars sees the text, so partly numeric input gives NaN instead of its leading
 * number. The functions share no state.
 */
#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game::numtext {

std::string toText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0 as well, so its sign is not printed.
    if (v == 0) return "0";
    // Whole numbers in the int64 range: plain digits, the common case in the saved lists.
    if (std::fabs(v) < 9.0e15 && v == std::trunc(v)) {
        // Below 9.0e15 a double holds whole numbers exactly, so the cast loses nothing.
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(v));
        return std::string(buf, r.ptr);
    }
    // Shortest digits and exponent, then laid out the way the script language prints numbers.
    char buf[64];
    // Without a precision to_chars writes the fewest digits that read back as the same value.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
    bool neg = false;
    if (!sci.empty() && sci[0] == '-') {
        neg = true;
        sci.remove_prefix(1);
    }
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exp10 = 0;
    std::string_view es = sci.substr(e + 1);
    // from_chars does not accept a leading plus sign.
    if (!es.empty() && es[0] == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), exp10);
    int k = static_cast<int>(digits.size());
    // n is where the decimal point falls in the digits: 1234.5 has digits 12345 and exponent 3, so
    // n is 4 and the point follows the 4.
    int n = exp10 + 1;
    std::string out = neg ? "-" : "";
    // Whole numbers are padded with zeros up to 21 digits: 1e20 has k 1 and n 21 and gets 20
    // zeros, while 1e21 has n 22 and goes to the exponent form.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.000001 has n -5 and gets five zeros after the point; 1e-7 has n -6 and is written with
        // an exponent.
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1 >= 0) ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double toNumber(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    if (s.empty()) return 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The prefix must come first, so a signed hex text falls through to the decimal check and
    // gives NaN, as does "0x" without digits.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double v = 0;
        for (char c : s.substr(2)) {
            int d;
            if (isDigit(c))
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return nan;
            // Summed in double, so a long hex number loses precision instead of wrapping.
            v = v * 16 + d;
        }
        return v;
    }
    bool neg = false;
    std::string_view body = s;
    if (body[0] == '+' || body[0] == '-') {
        neg = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity")
        return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Grammar check: digits [. digits] [e [sign] digits], at least one digit in the mantissa.
    size_t i = 0, mant = 0;
    while (i < body.size() && isDigit(body[i])) ++i, ++mant;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && isDigit(body[i])) ++i, ++mant;
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, a lone "." or a lone
    // sign does not. Past this line body is known not to be empty.
    if (mant == 0) return nan;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        size_t ed = 0;
        while (i < body.size() && isDigit(body[i])) ++i, ++ed;
        if (ed == 0) return nan;
    }
    // Anything left over, such as the "px" of "12px", makes the whole text NaN.
    if (i != body.size()) return nan;
    // from_chars takes no leading '+' and no bare leading '.', both handled here.
    std::string tmp;
    if (body[0] == '.') tmp = "0";
    tmp.append(body);
    double v = 0;
    auto r = std::from_chars(tmp.data(), tmp.data() + tmp.size(), v);
    // from_chars leaves v unchanged in this case, so the sign of the exponent decides which limit
    // was passed.
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow zero.
        size_t epos = tmp.find_first_of("eE");
        bool negExp = epos != std::string::npos && epos + 1 < tmp.size() && tmp[epos + 1] == '-';
        v = negExp ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        return nan;
    }
    return neg ? -v : v;
}

uint32_t toUint32(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    // fmod keeps the sign of its first operand, so a negative remainder is moved up by 2^32: -1
    // becomes 4294967295, which toInt32 turns back into -1.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

int32_t toInt32(double v) { return static_cast<int32_t>(toUint32(v)); }

}  // namespace game::numtext
