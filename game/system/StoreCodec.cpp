/*
 * Turns a StoreValue into a short kind code plus a text, and back. In the text a newline ends each
 * list element; in nested lists a tab ends each inner element and a newline each row. Because
 * these marks end a piece and do not merely separate two, the decoder can drop whatever follows
 * the last one. encode() first normalizes the value in place and then writes it;
 * encodeNormalized() expects that to have been done. Single values carry no type in their code and
 * come back as text or booleans.
 */
#include "system/StoreCodec.h"

#include <cmath>
#include <cstring>

#include "common/NumberText.h"

namespace game {
namespace {

using K = StoreValue::Kind;

bool isUndefinedText(const StoreValue& e) {
    const auto* s = e.get<std::string>();
    return s && *s == "undefined";
}

// Rule for one list element: holes, NaN and "undefined" become "". Integers, the common case, are passed by the
// first test.
void normalizeElement(StoreValue& e) {
    switch (e.kind()) {
        // Null, booleans and nested lists pass unchanged through the default case.
        case K::Int: return;
        case K::Undefined: break;
        case K::Text:
            if (!isUndefinedText(e)) return;
            break;
        case K::Number:
            if (!std::isnan(*e.get<double>())) return;
            break;
        default: return;
    }
    e = StoreValue(std::string());
}

// The word is replaced before writing because textPiece() would read it back as a missing string.
// Elements that are already missing stay so.
void normalizeVS(VecS& v) {
    for (auto& e : v)
        if (e && *e == "undefined") e = std::string();
}

// A vector of numbers cannot hold the empty string that a plain list gets for NaN, so 0 stands in.
void normalizeVN(VecN& v) {
    for (auto& e : v)
        if (std::isnan(e)) e = 0;
}

// Writes a row's text through a small buffer, so one short element costs a few stores rather than a call into
// the string; the buffer goes into the string whenever it fills and when the writer ends.
class TextOut {
  public:
    explicit TextOut(std::string& s) : s_(s) {}
    // The string is complete only once the writer is destroyed, so it must outlive the writer and
    // not be read before then.
    ~TextOut() { flush(); }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    void operator+=(char c) {
        if (n_ == sizeof buf_) flush();
        buf_[n_++] = c;
    }
    void operator+=(std::string_view t) { append(t.data(), t.size()); }
    void putInt(int64_t n) {
        // 21 places hold a sign and 20 digits, enough for any int64_t.
        if (n_ + 21 > sizeof buf_) flush();
        bool neg = n < 0;
        // Negating the smallest int64_t would overflow, so 1 is added before the negation and
        // again in unsigned arithmetic: -128 becomes 127, then 128.
        uint64_t u = neg ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
        if (neg) buf_[n_++] = '-';
        // The digits come out last to first, so their number is counted beforehand. For 305 len is
        // 3, p starts just past the third place and 5, 0, 3 are written backwards; zero still gets
        // one digit.
        size_t len = 1;
        for (uint64_t t = u; t >= 10; t /= 10) ++len;
        char* p = buf_ + n_ + len;
        n_ += len;
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
    }
    void append(const char* p, size_t k) {
        // The buffer is flushed before a long piece goes straight into the string, which keeps the
        // output in order. A piece of exactly the buffer's size still fits after the flush.
        if (n_ + k > sizeof buf_) {
            flush();
            if (k > sizeof buf_) {
                s_.append(p, k);
                return;
            }
        }
        std::memcpy(buf_ + n_, p, k);
        n_ += k;
    }

  private:
    void flush() {
        s_.append(buf_, n_);
        n_ = 0;
    }
    std::string& s_;
    size_t n_ = 0;
    char buf_[4096];
};

void appendInt(TextOut& out, int64_t n) { out.putInt(n); }

void appendNumber(TextOut& out, double d) {
    // Whole numbers in this range are exact in a double and are written without a fraction: 3.0
    // gives "3" and -0.0 gives "0". NaN fails the first test and infinity the second, so both go
    // to toText().
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15) {
        appendInt(out, static_cast<int64_t>(d));
        return;
    }
    out += numtext::toText(d);
}

// Text of a normalized scalar element.
void appendScalar(TextOut& out, const StoreValue& e) {
    if (const auto* n = e.get<int32_t>()) {
        appendInt(out, *n);
        return;
    }
    switch (e.kind()) {
        case K::Null: out += "null"; break;
        case K::Bool: out += *e.get<bool>() ? "true" : "false"; break;
        case K::Int: appendInt(out, *e.get<int32_t>()); break;
        case K::Number: appendNumber(out, *e.get<double>()); break;
        case K::Text: out += *e.get<std::string>(); break;
        // Writes nothing, which matches the empty string that normalize() puts in place of an
        // undefined element.
        case K::Undefined: break;
        default: out += e.toText(); break;  // a list nested in a row: its elements joined by ","
    }
}

template <class V>
void appendVecElems(TextOut& out, const V& v, char sep) {
    // sep follows the last element too: 1 and 2 with a newline give "1\n2\n", and an empty vector
    // gives no text.
    for (const auto& e : v) {
        if constexpr (std::is_same_v<V, VecI> || std::is_same_v<V, VecUI>)
            appendInt(out, e);
        else if constexpr (std::is_same_v<V, VecN>)
            appendNumber(out, e);
        else if constexpr (std::is_same_v<V, VecS>)
            out += e ? *e : std::string("null");
        else
            out += e ? "true" : "false";
        out += sep;
    }
}

template <class VV>
void appendVecRows(TextOut& out, const VV& vv) {
    // An empty row is a lone newline, so it survives decoding: the rows {1, 2} and {} give
    // "1\t2\t\n\n".
    for (const auto& row : vv) {
        appendVecElems(out, row, '\t');
        out += '\n';
    }
}

bool listHasRows(const StoreList& l) {
    for (const auto& e : l)
        if (e.isList()) return true;
    return false;
}

// Splits at sep and drops the last piece.
template <class F>
void forEachPiece(std::string_view text, char sep, F f) {
    // "a\nb\n" yields "a" and "b", "a\nb" only "a", and an empty text nothing. The pieces are
    // views into text, so f must copy what it keeps.
    size_t start = 0;
    while (true) {
        size_t p = text.find(sep, start);
        if (p == std::string_view::npos) return;  // the rest is the dropped last piece
        f(text.substr(start, p - start));
        start = p + 1;
    }
}

// Only booleans regain their type. A stored 5 comes back as the string "5", and null as the string
// "null".
StoreValue scalarPiece(std::string_view p) {
    if (p == "true") return true;
    if (p == "false") return false;
    return std::string(p);
}

int32_t intPiece(std::string_view p) { return numtext::toInt32(numtext::toNumber(p)); }
uint32_t uintPiece(std::string_view p) { return numtext::toUint32(numtext::toNumber(p)); }
double realPiece(std::string_view p) { return numtext::toNumber(p); }
std::optional<std::string> textPiece(std::string_view p) {
    // Undoes the "null" that appendVecElems() writes for a missing string; a string with exactly
    // that text also comes back as missing.
    if (p == "null" || p == "undefined") return std::nullopt;
    return std::string(p);
}
// Anything but these four texts counts as true, "0" included.
bool boolPiece(std::string_view p) { return !(p == "false" || p.empty() || p == "null" || p == "undefined"); }

template <class V, class F>
V decodeVec(std::string_view text, F conv) {
    V v;
    forEachPiece(text, '\n', [&](std::string_view p) { v.push_back(conv(p)); });
    return v;
}

template <class V, class F>
std::vector<V> decodeVecVec(std::string_view text, F conv) {
    std::vector<V> vv;
    // The newline cuts off a row and the tab its elements, each dropping its own last piece:
    // "1\t2\t\n\n" gives {1, 2} and {}.
    forEachPiece(text, '\n', [&](std::string_view row) {
        V v;
        forEachPiece(row, '\t', [&](std::string_view p) { v.push_back(conv(p)); });
        vv.push_back(std::move(v));
    });
    return vv;
}

}  // namespace

const char* StoreCodec::codeOf(const StoreValue& v) {
    switch (v.kind()) {
        // The code of a plain list depends on its contents: one nested element is enough for "AA",
        // and an empty list is "A". encodeNormalized() works this out for itself while writing, so
        // the two rules must stay the same.
        case K::List: return listHasRows(*v.get<StoreList>()) ? "AA" : "A";
        case K::VI: return "VI";
        case K::VUI: return "VUI";
        case K::VN: return "VN";
        case K::VS: return "VS";
        case K::VB: return "VB";
        case K::VVI: return "VVI";
        case K::VVUI: return "VVUI";
        case K::VVN: return "VVN";
        case K::VVS: return "VVS";
        case K::VVB: return "VVB";
        default: return "P";
    }
}

void StoreCodec::normalize(StoreValue& v) {
    // Plain lists are normalized two levels deep, the elements and the elements of their rows. A
    // single value outside a list is left as it is, even when it is NaN or "undefined".
    switch (v.kind()) {
        case K::List:
            for (auto& e : *v.get<StoreList>()) {
                switch (e.kind()) {
                    case K::List:
                        for (auto& re : *e.get<StoreList>()) normalizeElement(re);
                        break;
                    case K::VS: normalizeVS(*e.get<VecS>()); break;
                    case K::VN: normalizeVN(*e.get<VecN>()); break;
                    case K::Int: break;
                    default: normalizeElement(e); break;
                }
            }
            break;
        case K::VN: normalizeVN(*v.get<VecN>()); break;
        case K::VS: normalizeVS(*v.get<VecS>()); break;
        case K::VVN:
            for (auto& r : *v.get<VecVN>()) normalizeVN(r);
            break;
        case K::VVS:
            for (auto& r : *v.get<VecVS>()) normalizeVS(r);
            break;
        default: break;
    }
}

void StoreCodec::encode(StoreValue& v, std::string& code, std::string& text) {
    // This changes the caller's value, not a copy.
    normalize(v);
    encodeNormalized(v, code, text);
}

void StoreCodec::encodeNormalized(const StoreValue& v, std::string& code, std::string& result) {
    result.clear();
    TextOut text(result);
    switch (v.kind()) {
        case K::List: {
            // A list is a list of rows ("AA") when any element is a list; the code follows from the elements
            // as they are written.
            const auto& l = *v.get<StoreList>();
            bool rows = false;
            for (const auto& e : l) {
                if (const auto* n = e.get<int32_t>()) {
                    text.putInt(*n);
                } else if (e.isList()) {
                    rows = true;
                    if (const auto* row = e.get<StoreList>()) {
                        for (const auto& re : *row) {
                            appendScalar(text, re);
                            text += '\t';
                        }
                    } else {
                        // A typed vector used as a row leaves no trace of its type: under "AA" its
                        // elements come back as strings and booleans in a plain list.
                        switch (e.kind()) {
                            case K::VI: appendVecElems(text, *e.get<VecI>(), '\t'); break;
                            case K::VUI: appendVecElems(text, *e.get<VecUI>(), '\t'); break;
                            case K::VN: appendVecElems(text, *e.get<VecN>(), '\t'); break;
                            case K::VS: appendVecElems(text, *e.get<VecS>(), '\t'); break;
                            case K::VB: appendVecElems(text, *e.get<VecB>(), '\t'); break;
                            default:  // a vector of vectors as a row: each inner vector joined by ","
                                for (size_t i = 0; i < e.size(); ++i) {
                                    text += e.at(i).toText();
                                    text += '\t';
                                }
                                break;
                        }
                    }
                } else {
                    appendScalar(text, e);
                }
                text += '\n';
            }
            code = rows ? "AA" : "A";
            return;
        }
        default: break;
    }
    code = codeOf(v);
    switch (v.kind()) {
        case K::VI: appendVecElems(text, *v.get<VecI>(), '\n'); break;
        case K::VUI: appendVecElems(text, *v.get<VecUI>(), '\n'); break;
        case K::VN: appendVecElems(text, *v.get<VecN>(), '\n'); break;
        case K::VS: appendVecElems(text, *v.get<VecS>(), '\n'); break;
        case K::VB: appendVecElems(text, *v.get<VecB>(), '\n'); break;
        case K::VVI: appendVecRows(text, *v.get<VecVI>()); break;
        case K::VVUI: appendVecRows(text, *v.get<VecVUI>()); break;
        case K::VVN: appendVecRows(text, *v.get<VecVN>()); break;
        case K::VVS: appendVecRows(text, *v.get<VecVS>()); break;
        case K::VVB: appendVecRows(text, *v.get<VecVB>()); break;
        // Outside a list undefined is written as a word, whereas appendScalar() would write
        // nothing.
        case K::Undefined: text += "undefined"; break;
        case K::Null: text += "null"; break;
        default: appendScalar(text, v); break;
    }
}

StoreValue StoreCodec::decode(std::string_view code, std::string_view text) {
    bool isListCode = code == "A" || code == "AA" || code == "VI" || code == "VUI" || code == "VN" || code == "VS" ||
                      code == "VB" || code == "VVI" || code == "VVUI" || code == "VVN" || code == "VVS" ||
                      code == "VVB";
    // "P" and any unknown code end here, before the line-end repair, so a single value keeps its
    // text unchanged, line ends included.
    if (!isListCode) return scalarPiece(text);
    // Only the first CR LF loses its CR.
    std::string fixed;
    // "a\r\nb\r\n" becomes "a\nb\r\n", so the second element is read as "b\r".
    size_t crlf = text.find("\r\n");
    if (crlf != std::string_view::npos) {
        fixed.reserve(text.size() - 1);
        fixed.append(text.substr(0, crlf));
        fixed.append(text.substr(crlf + 1));
        // From here text points into fixed, which is declared outside this block so that it lives
        // until decoding is done.
        text = fixed;
    }
    if (code == "A") return decodeVec<StoreList>(text, scalarPiece);
    if (code == "AA") {
        StoreList rows;
        forEachPiece(text, '\n', [&](std::string_view row) {
            StoreList r;
            forEachPiece(row, '\t', [&](std::string_view p) { r.push_back(scalarPiece(p)); });
            rows.push_back(std::move(r));
        });
        return rows;
    }
    if (code == "VI") return decodeVec<VecI>(text, intPiece);
    if (code == "VUI") return decodeVec<VecUI>(text, uintPiece);
    if (code == "VN") return decodeVec<VecN>(text, realPiece);
    if (code == "VS") return decodeVec<VecS>(text, textPiece);
    if (code == "VB") return decodeVec<VecB>(text, boolPiece);
    if (code == "VVI") return decodeVecVec<VecI>(text, intPiece);
    if (code == "VVUI") return decodeVecVec<VecUI>(text, uintPiece);
    if (code == "VVN") return decodeVecVec<VecN>(text, realPiece);
    if (code == "VVS") return decodeVecVec<VecS>(text, textPiece);
    // Only "VVB" can be left at this point. A new list code needs both a place in the isListCode
    // test and a branch above this line, or it would be read as booleans or as a single value.
    return decodeVecVec<VecB>(text, boolPiece);
}

}  // namespace game
