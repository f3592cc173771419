#pragma once
// One value of the local store: a scalar (text, number, boolean), null, undefined, a list (elements of any
// kind, holes as undefined), or a vector of one element kind (signed or unsigned 32-bit integers, reals,
// texts that may be null, booleans) or a vector of such vectors.
//
// Readers convert: toInt() and friends follow the saved data's loose rules (a missing key, null, a hole or a
// non-numeric text read as 0). Anything that indexes a table with a stored number goes through intIn(),
// which gives the fallback for NaN, huge numbers, fractions out of range and lists.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

class StoreValue;

struct StoreUndefined {
    bool operator==(const StoreUndefined&) const = default;
};
struct StoreNull {
    bool operator==(const StoreNull&) const = default;
};

using StoreList = std::vector<StoreValue>;
using VecI = std::vector<int32_t>;
using VecUI = std::vector<uint32_t>;
using VecN = std::vector<double>;
using VecS = std::vector<std::optional<std::string>>;  // nullopt is a null element
using VecB = std::vector<bool>;
using VecVI = std::vector<VecI>;
using VecVUI = std::vector<VecUI>;
using VecVN = std::vector<VecN>;
using VecVS = std::vector<VecS>;
using VecVB = std::vector<VecB>;

class StoreValue {
  public:
    // Same order as the alternatives of Storage.
    enum class Kind { Undefined, Null, Bool, Int, Number, Text, List, VI, VUI, VN, VS, VB, VVI, VVUI, VVN, VVS, VVB };
    using Storage = std::variant<StoreUndefined, StoreNull, bool, int32_t, double, std::string, StoreList, VecI, VecUI,
                                 VecN, VecS, VecB, VecVI, VecVUI, VecVN, VecVS, VecVB>;

    StoreValue() = default;
    StoreValue(StoreUndefined) {}
    StoreValue(StoreNull n) : v_(n) {}
    StoreValue(bool b) : v_(b) {}
    // Integers that fit 32 bits stay integers; wider ones become reals.
    template <std::integral T>
    requires(!std::same_as<T, bool>) StoreValue(T n) {
        if (std::in_range<int32_t>(n))
            v_ = static_cast<int32_t>(n);
        else
            v_ = static_cast<double>(n);
    }
    StoreValue(double d) : v_(d) {}
    StoreValue(const char* s) : v_(std::string(s)) {}
    StoreValue(std::string s) : v_(std::move(s)) {}
    StoreValue(StoreList l) : v_(std::move(l)) {}
    StoreValue(VecI v) : v_(std::move(v)) {}
    StoreValue(VecUI v) : v_(std::move(v)) {}
    StoreValue(VecN v) : v_(std::move(v)) {}
    StoreValue(VecS v) : v_(std::move(v)) {}
    StoreValue(VecB v) : v_(std::move(v)) {}
    StoreValue(VecVI v) : v_(std::move(v)) {}
    StoreValue(VecVUI v) : v_(std::move(v)) {}
    StoreValue(VecVN v) : v_(std::move(v)) {}
    StoreValue(VecVS v) : v_(std::move(v)) {}
    StoreValue(VecVB v) : v_(std::move(v)) {}
    static StoreValue null() { return StoreValue(StoreNull{}); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNullish() const { return isUndefined() || isNull(); }
    // A list or any of the ten vector kinds.
    bool isList() const { return kind() >= Kind::List; }
    bool isVector() const { return kind() > Kind::List; }
    bool isVectorOfVectors() const { return kind() >= Kind::VVI; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Number; }

    template <class T>
    T* get() {
        return std::get_if<T>(&v_);
    }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&v_);
    }
    Storage& storage() { return v_; }
    const Storage& storage() const { return v_; }

    // Conversions of the saved data's loose rules.
    double toNumber() const;  // undefined and lists NaN, null 0, booleans 1/0, texts parsed ("" is 0)
    int32_t toInt() const;    // toNumber cut toward zero and wrapped to 32 bits; NaN 0
    uint32_t toUint() const;
    bool toBool() const;         // "" / 0 / NaN / null / undefined false
    std::string toText() const;  // "undefined", "null", "true", numbers in shortest form, lists joined by ","
    // The value as a whole number in [lo, hi]; the fallback for lists, NaN, infinities and anything outside.
    int32_t intIn(int32_t lo, int32_t hi, int32_t fallback) const;

    // Lists and vectors: number of elements (rows for vectors of vectors); 0 for scalars.
    size_t size() const;
    // Element i as a value (undefined when out of range or not a list); a row of a vector of vectors is a vector.
    StoreValue at(size_t i) const;
    // Element i, or element col of row i, read with toInt (0 when missing).
    int32_t intAt(size_t i) const;
    int32_t intAt(size_t row, size_t col) const;

    // Loose equality of two scalars: a number and a text compare as numbers, booleans count as 1 or 0,
    // null equals only null and undefined. 5 == "5", 0 == "".
    static bool looseEquals(const StoreValue& a, const StoreValue& b);
    // Exact identity: same kind of container, length, order, and element kinds and values. A list holding
    // the text "5" differs from one holding the number 5; integer and real numbers of one value are alike.
    bool sameAs(const StoreValue& o) const;

  private:
    Storage v_;
};

}  // namespace game
