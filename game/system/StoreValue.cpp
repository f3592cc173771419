/*
 * Reads a stored value of whatever kind as a number, boolean or text, reaches into its elements,
 * and compares two values. The kind is the index of the variant's active alternative, so a switch
 * on kind() settles which get<T>() is non-null and may be dereferenced. toInt(), toUint(), intIn()
 * and looseEquals() fall back on toNumber() for mixed input. Element readers test the index
 * against size(), which is 0 for scalars, so a scalar behaves like an empty list.
 */
#include "system/StoreValue.h"

#include <cmath>
#include <limits>

#include "common/NumberText.h"

namespace game {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cast loses nothing: a double holds every int32 and uint32 exactly.
template <class V>
std::string joinNumbers(const V& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += numtext::toText(static_cast<double>(v[i]));
    }
    return out;
}

// A null element adds no text but keeps its comma: "a", null, "b" gives "a,,b".
std::string joinTexts(const VecS& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        if (v[i]) out += *v[i];
    }
    return out;
}

std::string joinBools(const VecB& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += v[i] ? "true" : "false";
    }
    return out;
}

// Rows are joined with the same comma as their elements, so row borders vanish: {{1,2},{3}} gives
// "1,2,3".
template <class VV, class F>
std::string joinRows(const VV& vv, F rowText) {
    std::string out;
    for (size_t i = 0; i < vv.size(); ++i) {
        if (i) out += ',';
        out += rowText(vv[i]);
    }
    return out;
}

}  // namespace

// Lists and vectors land in the default branch and give NaN, even when they hold a single number.
double StoreValue::toNumber() const {
    switch (kind()) {
        case Kind::Undefined: return kNaN;
        case Kind::Null: return 0;
        case Kind::Bool: return *get<bool>() ? 1 : 0;
        case Kind::Int: return *get<int32_t>();
        case Kind::Number: return *get<double>();
        case Kind::Text: return numtext::toNumber(*get<std::string>());
        default: return kNaN;
    }
}

// An Int is returned as it is; other kinds go through toNumber() first.
int32_t StoreValue::toInt() const {
    if (kind() == Kind::Int) return *get<int32_t>();
    return numtext::toInt32(toNumber());
}

uint32_t StoreValue::toUint() const { return numtext::toUint32(toNumber()); }

// A text is judged by its length alone, so "0" and "false" are true. Lists are true even when
// empty.
bool StoreValue::toBool() const {
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return false;
        case Kind::Bool: return *get<bool>();
        case Kind::Int: return *get<int32_t>() != 0;
        case Kind::Number: {
            double d = *get<double>();
            // NaN needs its own test, since NaN != 0 holds.
            return d != 0 && !std::isnan(d);
        }
        case Kind::Text: return !get<std::string>()->empty();
        default: return true;
    }
}

// std::visit picks the overload for the active alternative, so an alternative added to Storage
// needs its own here.
std::string StoreValue::toText() const {
    struct V {
        std::string operator()(const StoreUndefined&) const { return "undefined"; }
        std::string operator()(const StoreNull&) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t n) const { return std::to_string(n); }
        std::string operator()(double d) const { return numtext::toText(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const StoreList& l) const {
            std::string out;
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) out += ',';
                // Inside a list, null and undefined become empty text, not the words they give on
                // their own. Nested lists recurse and flatten: [1, null, [2, 3]] gives "1,,2,3".
                if (!l[i].isNullish()) out += l[i].toText();
            }
            return out;
        }
        std::string operator()(const VecI& v) const { return joinNumbers(v); }
        std::string operator()(const VecUI& v) const { return joinNumbers(v); }
        std::string operator()(const VecN& v) const { return joinNumbers(v); }
        std::string operator()(const VecS& v) const { return joinTexts(v); }
        std::string operator()(const VecB& v) const { return joinBools(v); }
        std::string operator()(const VecVI& v) const {
            return joinRows(v, [](const auto& r) { return joinNumbers(r); });
        }
        std::string operator()(const VecVUI& v) const {
            return joinRows(v, [](const auto& r) { return joinNumbers(r); });
        }
        std::string operator()(const VecVN& v) const {
            return joinRows(v, [](const auto& r) { return joinNumbers(r); });
        }
        std::string operator()(const VecVS& v) const { return joinRows(v, joinTexts); }
        std::string operator()(const VecVB& v) const { return joinRows(v, joinBools); }
    };
    return std::visit(V{}, v_);
}

// The fraction is cut before the range test: with lo 0 and hi 5, 5.9 gives 5 and -0.5 gives 0,
// while 6 gives the fallback. Undefined reads as NaN and falls back, but null reads as 0 and is
// accepted when 0 is in range.
int32_t StoreValue::intIn(int32_t lo, int32_t hi, int32_t fallback) const {
    if (isList()) return fallback;
    if (kind() == Kind::Int) {
        int32_t n = *get<int32_t>();
        return (n >= lo && n <= hi) ? n : fallback;
    }
    double d = toNumber();
    if (!std::isfinite(d)) return fallback;
    d = std::trunc(d);
    // Must precede the cast: converting a double outside the int32 range is undefined behaviour.
    if (d < lo || d > hi) return fallback;
    return static_cast<int32_t>(d);
}

size_t StoreValue::size() const {
    return std::visit(
        [](const auto& x) -> size_t {
            using T = std::decay_t<decltype(x)>;
            // std::string has a size() too, so the list kinds are named one by one to keep a text
            // at 0. A vector kind left out of this test would count as empty, and at() would find
            // nothing in it.
            if constexpr (std::is_same_v<T, StoreList> || std::is_same_v<T, VecI> || std::is_same_v<T, VecUI> ||
                          std::is_same_v<T, VecN> || std::is_same_v<T, VecS> || std::is_same_v<T, VecB> ||
                          std::is_same_v<T, VecVI> || std::is_same_v<T, VecVUI> || std::is_same_v<T, VecVN> ||
                          std::is_same_v<T, VecVS> || std::is_same_v<T, VecVB>)
                return x.size();
            else
                return 0;
        },
        v_);
}

// Returns a copy, which for a vector of vectors is the whole row. The bounds test also turns
// scalars away.
StoreValue StoreValue::at(size_t i) const {
    if (i >= size()) return {};
    switch (kind()) {
        case Kind::List: return (*get<StoreList>())[i];
        case Kind::VI: return (*get<VecI>())[i];
        // Through double the result is a Number at any size; the integer constructor would make
        // small values Int and only those above 2147483647 Number.
        case Kind::VUI: return static_cast<double>((*get<VecUI>())[i]);
        case Kind::VN: return (*get<VecN>())[i];
        case Kind::VS: {
            const auto& e = (*get<VecS>())[i];
            return e ? StoreValue(*e) : StoreValue::null();
        }
        case Kind::VB: return static_cast<bool>((*get<VecB>())[i]);
        case Kind::VVI: return (*get<VecVI>())[i];
        case Kind::VVUI: return (*get<VecVUI>())[i];
        case Kind::VVN: return (*get<VecVN>())[i];
        case Kind::VVS: return (*get<VecVS>())[i];
        case Kind::VVB: return (*get<VecVB>())[i];
        default: return {};
    }
}

// List, VI and VUI are read in place, without the copy at() makes. Unsigned elements wrap:
// 4294967295 reads as -1.
int32_t StoreValue::intAt(size_t i) const {
    if (i >= size()) return 0;
    switch (kind()) {
        case Kind::List: return (*get<StoreList>())[i].toInt();
        case Kind::VI: return (*get<VecI>())[i];
        case Kind::VUI: return static_cast<int32_t>((*get<VecUI>())[i]);
        default: return at(i).toInt();
    }
}

// The List and VVI branches avoid copying a row; other kinds copy it through at(). A row that is
// itself a scalar has size 0, so it reads as 0 for any col.
int32_t StoreValue::intAt(size_t row, size_t col) const {
    if (kind() == Kind::List) {
        const auto& l = *get<StoreList>();
        return row < l.size() ? l[row].intAt(col) : 0;
    }
    if (kind() == Kind::VVI) {
        const auto& l = *get<VecVI>();
        return (row < l.size() && col < l[row].size()) ? l[row][col] : 0;
    }
    return at(row).intAt(col);
}

bool StoreValue::looseEquals(const StoreValue& a, const StoreValue& b) {
    // Settled before any conversion, because toNumber() gives 0 for null and null would otherwise
    // equal 0, false and "".
    if (a.isNullish() || b.isNullish()) return a.isNullish() && b.isNullish();
    // A list equals nothing here, not even itself; sameAs() is the test for lists.
    if (a.isList() || b.isList()) return false;
    Kind ka = a.kind(), kb = b.kind();
    // Two texts compare as written, so "5" and "5.0" differ although each may equal a number.
    if (ka == Kind::Text && kb == Kind::Text) return *a.get<std::string>() == *b.get<std::string>();
    if (ka == Kind::Bool && kb == Kind::Bool) return *a.get<bool>() == *b.get<bool>();
    // Mixed kinds (and numbers of either width) compare as numbers; NaN equals nothing.
    return a.toNumber() == b.toNumber();
}

namespace {

// Element kinds for the identity test: every number is one kind.
int elemClass(StoreValue::Kind k) {
    using K = StoreValue::Kind;
    if (k == K::Number) return static_cast<int>(K::Int);
    return static_cast<int>(k);
}

// Unlike ==, this lets NaN match NaN; otherwise a value holding NaN would differ from its own
// copy. 0 and -0 still match.
bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Only reals need sameNumber(). For the other element types == is exact; with optional texts, null
// matches null but not "".
template <class V>
bool sameVec(const V& a, const V& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if constexpr (std::is_same_v<V, VecN>) {
            if (!sameNumber(a[i], b[i])) return false;
        } else if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

template <class VV>
bool sameVecVec(const VV& a, const VV& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameVec(a[i], b[i])) return false;
    return true;
}

}  // namespace

// The kinds are compared first, so the dereferences of o's alternative below cannot meet a null
// pointer. Only Int and Number may mix, and they are compared as doubles. A VI {1} and a List [1]
// therefore differ, though their elements match.
bool StoreValue::sameAs(const StoreValue& o) const {
    if (elemClass(kind()) != elemClass(o.kind())) return false;
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return true;
        case Kind::Bool: return *get<bool>() == *o.get<bool>();
        case Kind::Int:
        case Kind::Number: return sameNumber(toNumber(), o.toNumber());
        case Kind::Text: return *get<std::string>() == *o.get<std::string>();
        case Kind::List: {
            const auto& a = *get<StoreList>();
            const auto& b = *o.get<StoreList>();
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i) {
                // get() gives null for an element that is not an Int, so an Int 5 beside a Number
                // 5.0 takes the sameAs() path and still matches.
                const int32_t* x = a[i].get<int32_t>();
                const int32_t* y = b[i].get<int32_t>();
                if (x && y) {  // the common element, compared without the general path
                    if (*x != *y) return false;
                } else if (!a[i].sameAs(b[i])) {
                    return false;
                }
            }
            return true;
        }
        case Kind::VI: return sameVec(*get<VecI>(), *o.get<VecI>());
        case Kind::VUI: return sameVec(*get<VecUI>(), *o.get<VecUI>());
        case Kind::VN: return sameVec(*get<VecN>(), *o.get<VecN>());
        case Kind::VS: return sameVec(*get<VecS>(), *o.get<VecS>());
        case Kind::VB: return sameVec(*get<VecB>(), *o.get<VecB>());
        case Kind::VVI: return sameVecVec(*get<VecVI>(), *o.get<VecVI>());
        case Kind::VVUI: return sameVecVec(*get<VecVUI>(), *o.get<VecVUI>());
        case Kind::VVN: return sameVecVec(*get<VecVN>(), *o.get<VecVN>());
        case Kind::VVS: return sameVecVec(*get<VecVS>(), *o.get<VecVS>());
        case Kind::VVB: return sameVecVec(*get<VecVB>(), *o.get<VecVB>());
    }
    // Reached by no enumerator, as each case above returns; it gives the function a result on
    // every path.
    return false;
}

}  // namespace game
