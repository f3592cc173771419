// The symbol library: JSON symbol files, class linkage, rule-made families, bitmaps and sounds by name.
// The file format is described in docs/ASSETS.md.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "rt/bitmap.h"
#include "rt/graphics.h"
#include "rt/library.h"
#include "rt/platform.h"
#include "textplace.h"
#include "rt/text.h"

namespace rt {

using json = nlohmann::json;

// Answers of resolvers sit apart from the symbols of files, so symbolNames(), the loop of check()
// and the duplicate test in loadFile() go over file symbols alone.
struct Library::Impl {
    std::map<std::string, std::shared_ptr<SymbolDef>> symbols;
    std::map<std::string, Factory> classes;
    std::vector<Resolver> resolvers;
    std::map<std::string, std::shared_ptr<const SymbolDef>> resolved;  // answers of the resolvers
    struct BitmapEntry {
        std::string png;
        std::function<std::shared_ptr<BitmapData>()> gen;
        std::shared_ptr<BitmapData> master;     // decoded on first use; callers get their own copy
        std::list<std::string>::iterator used;  // its place in `recent` while decoded
    };
    std::map<std::string, BitmapEntry> bitmaps;
    // Decoded pictures, the most recently asked for first, and the bytes of their pixels.
    std::list<std::string> recent;
    // bitmapData() adds a master's byteSize() here, and trimDecoded() takes it off again when it
    // drops that master.
    size_t decodedBytes = 0;
    std::map<std::string, std::string> sounds;
    std::set<std::string> building;  // symbols under construction (a symbol placed inside itself)
};

Library& Library::instance() {
    static Library lib;
    return lib;
}

// Made on first use. The const queries go through implOrNull() instead, so asking an unused
// library creates nothing.
Library::Impl& Library::impl() {
    if (!impl_) impl_ = std::make_shared<Impl>();
    return *impl_;
}

// A fresh Impl drops symbols, classes, resolvers, bitmaps and sounds together, so classes have to
// be registered again afterwards.
void Library::clear() { impl_ = std::make_shared<Impl>(); }

// ---- loading ----

namespace {

// Every number of a library file (positions, sizes, scales, angles, alphas) lies within this bound, so that
// nothing the renderer computes from them can overflow; the stage is some hundreds of pixels.
constexpr double kNumberLimit = 1000000;
// The wording of kNumberLimit for messages. The gradient box message in validateShape() spells out
// the same range, so a new limit means a change in three places.
const std::string kNumberRange = "a number from -1000000 to 1000000";

// is_number() comes first, because get<double>() on text or a list throws an exception that names
// neither file nor field.
bool saneNumber(const json& v) {
    if (!v.is_number()) return false;
    const double x = v.get<double>();
    return std::isfinite(x) && std::fabs(x) <= kNumberLimit;
}

// Carries the file and symbol so that a failure names its exact place. The `field` given to the
// readers is a prefix that the key completes: "children[2]." and "x" are reported as
// "children[2].x".
struct Ctx {
    std::string file, symbol;
    // Marked noreturn because callers go on as if the check had passed; validateShape(), for
    // instance, uses `cmd` right after its null test.
    [[noreturn]] void fail(const std::string& field, const std::string& why) const {
        throw std::runtime_error(file + ": symbol \"" + symbol + "\": field \"" + field + "\": " + why);
    }
    // An absent key gives the default; a key that is present but holds null or text is an error.
    double num(const json& o, const char* key, const std::string& field, double def) const {
        if (!o.contains(key)) return def;
        const json& v = o[key];
        if (!saneNumber(v)) fail(field + key, "must be " + kNumberRange);
        return v.get<double>();
    }
    // The range is tested on the value found, not on `def`. Callers use this to notice a missing
    // field: with default 0 and range 1 to 8192, a result of 0 can only mean that the key is
    // absent.
    int integer(const json& o, const char* key, const std::string& field, int def, int lo, int hi) const {
        if (!o.contains(key)) return def;
        const json& v = o[key];
        // A value written as 2.0 is a floating-point number to the JSON library and is refused
        // here.
        if (!v.is_number_integer()) fail(field + key, "must be a whole number");
        long long x = v.get<long long>();
        if (x < lo || x > hi) fail(field + key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(x);
    }
    std::string str(const json& o, const char* key, const std::string& field, const std::string& def) const {
        if (!o.contains(key)) return def;
        const json& v = o[key];
        if (!v.is_string()) fail(field + key, "must be text");
        return v.get<std::string>();
    }
    bool boolean(const json& o, const char* key, const std::string& field, bool def) const {
        if (!o.contains(key)) return def;
        const json& v = o[key];
        if (!v.is_boolean()) fail(field + key, "must be true or false");
        return v.get<bool>();
    }
    // Rejects misspelled fields, which would otherwise be ignored and leave a default in force
    // unnoticed.
    void onlyKeys(const json& o, std::initializer_list<const char*> keys, const std::string& field) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            for (auto* k : keys)
                if (it.key() == k) ok = true;
            if (!ok) fail(field + it.key(), "unknown field");
        }
    }
};

// "#rrggbb", "rrggbb" or a number.
bool parseColor(const json& v, uint32_t& out) {
    // Both forms give 0xRRGGBB without alpha: "#ff8000" and 16744448 are the same colour. `out` is
    // written on success alone.
    if (v.is_number_integer()) {
        long long c = v.get<long long>();
        if (c < 0 || c > 0xFFFFFF) return false;
        out = static_cast<uint32_t>(c);
        return true;
    }
    if (!v.is_string()) return false;
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6) return false;
    // The digits are tested one by one because std::stoul would accept a sign or a 0x prefix:
    // "0xff00" has six characters but is no colour.
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    out = static_cast<uint32_t>(std::stoul(s, nullptr, 16));
    return true;
}

// Shape recipes: a list of commands, each [name, args...], named as the Graphics calls they make.
struct ShapeCmd {
    const char* name;
    int minArgs, maxArgs;
};
// The argument counts leave out the name. A new command needs an entry here and a branch in
// drawShape(); without the branch it would pass validation and draw nothing.
const ShapeCmd kShapeCmds[] = {
    {"clear", 0, 0},         {"beginFill", 1, 2},  {"beginGradientFill", 4, 5},
    {"endFill", 0, 0},       {"lineStyle", 0, 3},  {"moveTo", 2, 2},
    {"lineTo", 2, 2},        {"curveTo", 4, 4},    {"drawRect", 4, 4},
    {"drawRoundRect", 5, 6}, {"drawCircle", 3, 3}, {"drawEllipse", 4, 4},
};

// Must run before drawShape(), which reads arguments by position without tests of its own.
// Problems are reported by command index, as in "shape[3]".
void validateShape(const Ctx& cx, const json& cmds, const std::string& field) {
    if (!cmds.is_array()) cx.fail(field, "must be a list of drawing commands");
    for (size_t i = 0; i < cmds.size(); ++i) {
        std::string f = field + "[" + std::to_string(i) + "]";
        const json& c = cmds[i];
        if (!c.is_array() || c.empty() || !c[0].is_string()) cx.fail(f, "must be [command, arguments...]");
        std::string name = c[0].get<std::string>();
        const ShapeCmd* cmd = nullptr;
        for (auto& k : kShapeCmds)
            if (name == k.name) cmd = &k;
        if (!cmd) cx.fail(f, "unknown drawing command \"" + name + "\"");
        // ["drawRect", 0, 0, 100, 50] has five elements and thus four arguments.
        int args = static_cast<int>(c.size()) - 1;
        if (args < cmd->minArgs || args > cmd->maxArgs)
            cx.fail(f, "\"" + name + "\" takes " + std::to_string(cmd->minArgs) +
                           (cmd->maxArgs != cmd->minArgs ? " to " + std::to_string(cmd->maxArgs) : "") + " arguments");
        if (name == "beginFill" || name == "lineStyle") {
            // beginFill colour [alpha]; lineStyle [thickness [colour [alpha]]]
            for (int a = 1; a <= args; ++a) {
                // Colours sit at argument 1 of beginFill and argument 2 of lineStyle; the other
                // arguments are numbers and get the range test.
                bool colourArg = (name == "beginFill" && a == 1) || (name == "lineStyle" && a == 2);
                uint32_t col;
                if (colourArg ? !parseColor(c[static_cast<size_t>(a)], col) : !saneNumber(c[static_cast<size_t>(a)]))
                    cx.fail(f, "argument " + std::to_string(a) +
                                   (colourArg ? " must be a colour" : " must be " + kNumberRange));
            }
        } else if (name == "beginGradientFill") {
            const json& type = c[1];
            if (!type.is_string() || (type != "linear" && type != "radial"))
                cx.fail(f, "the gradient type must be \"linear\" or \"radial\"");
            // The table demands at least four arguments for this command, so c[4] exists. The
            // three lists are parallel: entry i of each describes one gradient stop.
            const json &cols = c[2], &alphas = c[3], &ratios = c[4];
            if (!cols.is_array() || !alphas.is_array() || !ratios.is_array() || cols.size() != alphas.size() ||
                cols.size() != ratios.size() || cols.empty())
                cx.fail(f, "colours, alphas and ratios must be lists of one length");
            for (auto& col : cols) {
                uint32_t x;
                if (!parseColor(col, x)) cx.fail(f, "a gradient colour is not a colour");
            }
            for (auto& a : alphas)
                if (!saneNumber(a)) cx.fail(f, "a gradient alpha must be " + kNumberRange);
            for (auto& r : ratios)
                if (!r.is_number() || !(r.get<double>() >= 0 && r.get<double>() <= 255))
                    cx.fail(f, "a gradient ratio must be a number from 0 to 255");
            // Argument 5 is optional; without it drawShape() passes a default Matrix.
            if (args == 5) {
                const json& box = c[5];
                if (!box.is_array() || box.size() < 2 || box.size() > 5)
                    cx.fail(f, "the gradient box must be [width, height, rotation?, tx?, ty?]");
                for (auto& b : box)
                    if (!saneNumber(b)) cx.fail(f, "the gradient box must hold numbers from -1000000 to 1000000");
            }
        } else {
            for (int a = 1; a <= args; ++a)
                if (!saneNumber(c[static_cast<size_t>(a)]))
                    cx.fail(f, "argument " + std::to_string(a) + " must be " + kNumberRange);
        }
    }
}

// Expects commands that validateShape() has accepted, so the results of parseColor() are not
// looked at and positions are used directly.
void drawShape(Graphics& g, const json& cmds) {
    auto n = [](const json& v) { return v.get<double>(); };
    for (auto& c : cmds) {
        std::string name = c[0].get<std::string>();
        size_t args = c.size() - 1;
        if (name == "clear") {
            g.clear();
        } else if (name == "beginFill") {
            uint32_t col = 0;
            parseColor(c[1], col);
            g.beginFill(col, args > 1 ? n(c[2]) : 1.0);
        } else if (name == "beginGradientFill") {
            std::vector<uint32_t> cols;
            std::vector<double> alphas;
            std::vector<int> ratios;
            for (auto& v : c[2]) {
                uint32_t x = 0;
                parseColor(v, x);
                cols.push_back(x);
            }
            for (auto& v : c[3]) alphas.push_back(v.get<double>());
            // Ratios are cut to whole numbers, so 127.5 becomes 127.
            for (auto& v : c[4]) ratios.push_back(static_cast<int>(v.get<double>()));
            Matrix m;
            if (args == 5) {
                const json& b = c[5];
                // Width and height are required; rotation, tx and ty count as 0 when the list ends
                // early, as in [200, 50].
                m = Graphics::createGradientBox(n(b[0]), n(b[1]), b.size() > 2 ? n(b[2]) : 0,
                                                b.size() > 3 ? n(b[3]) : 0, b.size() > 4 ? n(b[4]) : 0);
            }
            g.beginGradientFill(c[1] == "radial" ? GradientType::Radial : GradientType::Linear, cols, alphas, ratios,
                                m);
        } else if (name == "endFill") {
            g.endFill();
        } else if (name == "lineStyle") {
            uint32_t col = 0;
            if (args > 1) parseColor(c[2], col);
            // Without arguments the thickness is -1, which tells this case apart from an explicit
            // 0.
            g.lineStyle(args > 0 ? n(c[1]) : -1, col, args > 2 ? n(c[3]) : 1.0);
        } else if (name == "moveTo") {
            g.moveTo(n(c[1]), n(c[2]));
        } else if (name == "lineTo") {
            g.lineTo(n(c[1]), n(c[2]));
        } else if (name == "curveTo") {
            g.curveTo(n(c[1]), n(c[2]), n(c[3]), n(c[4]));
        } else if (name == "drawRect") {
            g.drawRect(n(c[1]), n(c[2]), n(c[3]), n(c[4]));
        } else if (name == "drawRoundRect") {
            // -1 marks an omitted sixth argument, since 0 could be meant as a value.
            g.drawRoundRect(n(c[1]), n(c[2]), n(c[3]), n(c[4]), n(c[5]), args > 5 ? n(c[6]) : -1);
        } else if (name == "drawCircle") {
            g.drawCircle(n(c[1]), n(c[2]), n(c[3]));
        } else if (name == "drawEllipse") {
            g.drawEllipse(n(c[1]), n(c[2]), n(c[3]), n(c[4]));
        }
    }
}

// Many readers are called for their checks alone and their results dropped; makeText() reads the
// object again later. This happens at load time, so a bad field is reported even if the symbol is
// never created.
void validateText(const Ctx& cx, const json& t, const std::string& field) {
    if (!t.is_object()) cx.fail(field, "must be an object");
    const std::string f = field + ".";
    cx.onlyKeys(t,
                {"width",         "height",     "font",   "size",        "color",      "align",           "leading",
                 "letterSpacing", "bold",       "text",   "html",        "multiline",  "wordWrap",        "autoSize",
                 "type",          "selectable", "border", "borderColor", "background", "backgroundColor", "maxChars"},
                f);
    cx.num(t, "width", f, 0);
    cx.num(t, "height", f, 0);
    cx.str(t, "font", f, "");
    if (cx.num(t, "size", f, 12) < 1 || cx.num(t, "size", f, 12) > 400) cx.fail(f + "size", "must be from 1 to 400");
    cx.num(t, "leading", f, 0);
    cx.num(t, "letterSpacing", f, 0);
    cx.boolean(t, "bold", f, false);
    cx.str(t, "text", f, "");
    cx.str(t, "html", f, "");
    cx.boolean(t, "multiline", f, false);
    cx.boolean(t, "wordWrap", f, false);
    cx.boolean(t, "selectable", f, false);
    cx.boolean(t, "border", f, false);
    cx.boolean(t, "background", f, false);
    cx.integer(t, "maxChars", f, 0, 0, 1 << 20);
    for (const char* k : {"color", "borderColor", "backgroundColor"}) {
        uint32_t c;
        if (t.contains(k) && !parseColor(t[k], c)) cx.fail(f + k, "must be a colour (\"#rrggbb\")");
    }
    std::string align = cx.str(t, "align", f, "left");
    if (align != "left" && align != "center" && align != "right" && align != "justify")
        cx.fail(f + "align", "must be left, center, right or justify");
    std::string as = cx.str(t, "autoSize", f, "none");
    if (as != "none" && as != "left" && as != "center" && as != "right")
        cx.fail(f + "autoSize", "must be none, left, center or right");
    std::string type = cx.str(t, "type", f, "dynamic");
    if (type != "dynamic" && type != "input") cx.fail(f + "type", "must be dynamic or input");
    if (t.contains("text") && t.contains("html")) cx.fail(f + "html", "give text or html, not both");
}

// Builds a field from a recipe that passed validateText(). An empty object is valid too and gives
// a dynamic field of 100 by 100.
std::shared_ptr<TextField> makeText(const json& t) {
    auto tf = std::make_shared<TextField>();
    // Format properties not named in the recipe keep the defaults of TextFormat.
    TextFormat fmt;
    if (t.contains("font")) fmt.font = t["font"].get<std::string>();
    if (t.contains("size")) fmt.size = t["size"].get<double>();
    if (t.contains("color")) {
        uint32_t c = 0;
        parseColor(t["color"], c);
        fmt.color = c;
    }
    if (t.contains("align")) {
        std::string a = t["align"];
        fmt.align = a == "center"    ? TextAlign::Center
                    : a == "right"   ? TextAlign::Right
                    : a == "justify" ? TextAlign::Justify
                                     : TextAlign::Left;
    }
    if (t.contains("leading")) fmt.leading = t["leading"].get<double>();
    if (t.contains("letterSpacing")) fmt.letterSpacing = t["letterSpacing"].get<double>();
    if (t.contains("bold")) fmt.bold = t["bold"].get<bool>();
    tf->setDefaultTextFormat(fmt);
    tf->multiline = t.value("multiline", false);
    tf->wordWrap = t.value("wordWrap", false);
    tf->selectable = t.value("selectable", false);
    tf->border = t.value("border", false);
    tf->background = t.value("background", false);
    tf->maxChars = t.value("maxChars", 0);
    uint32_t c = 0;
    if (t.contains("borderColor") && parseColor(t["borderColor"], c)) tf->borderColor = c;
    if (t.contains("backgroundColor") && parseColor(t["backgroundColor"], c)) tf->backgroundColor = c;
    tf->setBoxSize(t.value("width", 100.0), t.value("height", 100.0));
    std::string type = t.value("type", std::string("dynamic"));
    tf->setType(type == "input" ? TextFieldType::Input : TextFieldType::Dynamic);
    std::string as = t.value("autoSize", std::string("none"));
    tf->setAutoSize(as == "left"     ? AutoSize::Left
                    : as == "center" ? AutoSize::Center
                    : as == "right"  ? AutoSize::Right
                                     : AutoSize::None);
    // The text goes in last, when format, flags, box, type and autosize are already in place.
    // validateText() has made sure that html and text are not both given.
    if (t.contains("html"))
        tf->setHtmlText(t["html"].get<std::string>());
    else if (t.contains("text"))
        tf->setText(t["text"].get<std::string>());
    return tf;
}

// Absent and 0 are different answers: an absent field leaves the property out of the keyframe,
// while 0 sets it.
std::optional<double> optNum(const Ctx& cx, const json& o, const char* key, const std::string& field) {
    if (!o.contains(key)) return std::nullopt;
    if (!saneNumber(o[key])) cx.fail(field + key, "must be " + kNumberRange);
    return o[key].get<double>();
}

Keyframe parseKey(const Ctx& cx, const json& o, const std::string& f, int frame) {
    Keyframe k;
    k.frame = frame;
    k.x = optNum(cx, o, "x", f);
    k.y = optNum(cx, o, "y", f);
    k.scaleX = optNum(cx, o, "scaleX", f);
    k.scaleY = optNum(cx, o, "scaleY", f);
    // `scale` is read after the two single axes and wins over them: {"scaleX": 3, "scale": 2}
    // gives 2 on both.
    if (auto s = optNum(cx, o, "scale", f)) k.scaleX = k.scaleY = s;
    k.rotation = optNum(cx, o, "rotation", f);
    k.alpha = optNum(cx, o, "alpha", f);
    if (o.contains("visible")) k.visible = cx.boolean(o, "visible", f, true);
    k.tween = cx.boolean(o, "tween", f, true);
    return k;
}

// Turns one JSON symbol into a definition or throws. The order of the sections counts: labels,
// actions and children are checked against `frames`, and goto actions against the labels.
std::shared_ptr<SymbolDef> parseSymbol(const std::string& file, const std::string& name, const json& s) {
    Ctx cx{file, name};
    if (!s.is_object()) cx.fail("", "a symbol must be an object");
    cx.onlyKeys(s, {"class", "base", "frames", "labels", "actions", "children"}, "");
    auto def = std::make_shared<SymbolDef>();
    def->name = name;
    def->file = file;
    def->linkage = cx.str(s, "class", "", "");
    def->base = cx.str(s, "base", "", "MovieClip");
    if (def->base != "MovieClip" && def->base != "Sprite") cx.fail("base", "must be MovieClip or Sprite");
    def->frames = cx.integer(s, "frames", "", 1, 1, 100000);
    if (def->base == "Sprite" && def->frames != 1) cx.fail("frames", "a Sprite has one frame");
    if (s.contains("labels")) {
        const json& l = s["labels"];
        if (!l.is_object()) cx.fail("labels", "must map label names to frames");
        for (auto it = l.begin(); it != l.end(); ++it) {
            if (!it.value().is_number_integer()) cx.fail("labels." + it.key(), "must be a frame number");
            const long long frame = it.value().get<long long>();
            // The range is tested on the 64-bit value before the cast, so 4294967297 becomes 0 and
            // fails instead of wrapping to frame 1. The message still shows the number as written.
            const int f = frame < 0 || frame > def->frames ? 0 : static_cast<int>(frame);
            if (f < 1)
                cx.fail("labels." + it.key(),
                        "frame " + std::to_string(frame) + " is outside 1.." + std::to_string(def->frames));
            // Labels are stored by frame, so a second label on the same frame would overwrite the
            // first.
            if (def->labels.count(f))
                cx.fail("labels." + it.key(), "frame " + std::to_string(f) + " already has a label");
            def->labels[f] = it.key();
        }
    }
    if (s.contains("actions")) {
        const json& a = s["actions"];
        if (!a.is_array()) cx.fail("actions", "must be a list");
        for (size_t i = 0; i < a.size(); ++i) {
            std::string f = "actions[" + std::to_string(i) + "].";
            if (!a[i].is_object()) cx.fail(f, "must be an object");
            cx.onlyKeys(a[i], {"frame", "do", "label"}, f);
            FrameAction fa;
            fa.frame = cx.integer(a[i], "frame", f, 0, 1, def->frames);
            if (fa.frame == 0) cx.fail(f + "frame", "missing");
            fa.action = cx.str(a[i], "do", f, "");
            static const std::set<std::string> kinds{"stop", "play",   "hide",        "stopHide",
                                                     "show", "detach", "gotoAndPlay", "gotoAndStop"};
            if (!kinds.count(fa.action))
                cx.fail(f + "do", "unknown action \"" + fa.action +
                                      "\" (stop, play, hide, stopHide, show, detach, gotoAndPlay, gotoAndStop)");
            fa.label = cx.str(a[i], "label", f, "");
            // Matches gotoAndPlay and gotoAndStop. Their label must be known by now, so a jump to
            // nowhere is found at load time rather than when the frame plays.
            if (fa.action.rfind("goto", 0) == 0) {
                bool known = false;
                for (auto& [fr, l] : def->labels)
                    if (l == fa.label) known = true;
                if (!known) cx.fail(f + "label", "unknown label \"" + fa.label + "\"");
            }
            def->actions.push_back(fa);
        }
    }
    if (s.contains("children")) {
        const json& ch = s["children"];
        if (!ch.is_array()) cx.fail("children", "must be a list");
        for (size_t i = 0; i < ch.size(); ++i) {
            std::string f = "children[" + std::to_string(i) + "].";
            const json& c = ch[i];
            if (!c.is_object()) cx.fail("children[" + std::to_string(i) + "]", "must be an object");
            cx.onlyKeys(c,
                        {"name", "kind", "symbol", "from", "to", "x", "y", "scaleX", "scaleY", "scale", "rotation",
                         "alpha", "visible", "keys", "shape", "text", "smoothing"},
                        f);
            ChildDef cd;
            cd.name = cx.str(c, "name", f, "");
            cd.kind = cx.str(c, "kind", f, "");
            if (cd.kind.empty()) cx.fail(f + "kind", "missing (symbol, shape, text or bitmap)");
            if (cd.kind != "symbol" && cd.kind != "shape" && cd.kind != "text" && cd.kind != "bitmap")
                cx.fail(f + "kind", "unknown kind \"" + cd.kind + "\" (symbol, shape, text or bitmap)");
            cd.symbol = cx.str(c, "symbol", f, "");
            if ((cd.kind == "symbol" || cd.kind == "bitmap") && cd.symbol.empty())
                cx.fail(f + "symbol", "missing: the class name of the " + cd.kind);
            cd.from = cx.integer(c, "from", f, 1, 1, def->frames);
            // 0 stands for the last frame of the symbol, which is also what an absent `to` means.
            cd.to = cx.integer(c, "to", f, 0, 0, def->frames);
            if (cd.to != 0 && cd.to < cd.from) cx.fail(f + "to", "ends before it starts");
            // The child's own fields form the first keyframe, on the frame where it appears. A
            // child read from a file therefore has at least one key, and build() can read
            // keys.front().
            cd.keys.push_back(parseKey(cx, c, f, cd.from));
            cd.keys.back().tween = true;
            if (c.contains("keys")) {
                const json& ks = c["keys"];
                if (!ks.is_array()) cx.fail(f + "keys", "must be a list of keyframes");
                for (size_t k = 0; k < ks.size(); ++k) {
                    std::string kf = f + "keys[" + std::to_string(k) + "].";
                    if (!ks[k].is_object()) cx.fail(kf, "must be an object");
                    cx.onlyKeys(
                        ks[k],
                        {"frame", "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "visible", "tween"}, kf);
                    int to = cd.to == 0 ? def->frames : cd.to;
                    int fr = cx.integer(ks[k], "frame", kf, 0, cd.from, to);
                    if (fr == 0) cx.fail(kf + "frame", "missing");
                    Keyframe key = parseKey(cx, ks[k], kf, fr);
                    // A key on the child's first frame does not make a second keyframe; the fields
                    // it names replace those of the placement. A child from frame 3 with x 10 and
                    // y 20 and a key {"frame": 3, "x": 50} ends with one keyframe at x 50, y 20.
                    if (fr == cd.from) {
                        // Merge into the placement.
                        Keyframe& p = cd.keys.front();
                        for (auto [dst, src] : {std::pair{&p.x, &key.x},
                                                {&p.y, &key.y},
                                                {&p.scaleX, &key.scaleX},
                                                {&p.scaleY, &key.scaleY},
                                                {&p.rotation, &key.rotation},
                                                {&p.alpha, &key.alpha}})
                            if (*src) *dst = *src;
                        if (key.visible) p.visible = key.visible;
                        // Unlike the other fields, tween is taken even when the key leaves it out,
                        // which then means true.
                        p.tween = key.tween;
                        continue;
                    }
                    // Duplicates fail, because the sort below would not fix the order of two
                    // keyframes on one frame.
                    for (auto& e : cd.keys)
                        if (e.frame == fr) cx.fail(kf + "frame", "two keyframes on frame " + std::to_string(fr));
                    cd.keys.push_back(key);
                }
                // The file may list keys in any order. The placement stays in front, since the
                // other keys lie on later frames.
                std::sort(cd.keys.begin(), cd.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
            }
            if (cd.kind == "shape") {
                if (!c.contains("shape")) cx.fail(f + "shape", "missing: a shape needs its drawing commands");
                validateShape(cx, c["shape"], f + "shape");
                // The recipe is kept as parsed JSON behind a pointer that createChild() casts back
                // to json without a check, so nothing but a json value may be stored here.
                cd.recipe = std::make_shared<const json>(c["shape"]);
                cd.recipeJson = c["shape"].dump();
            } else if (c.contains("shape")) {
                cx.fail(f + "shape", "only a child of kind shape has drawing commands");
            }
            if (cd.kind == "text") {
                // A text child without a recipe is allowed and gets an empty one.
                json t = c.contains("text") ? c["text"] : json::object();
                validateText(cx, t, f + "text");
                cd.recipe = std::make_shared<const json>(t);
                cd.recipeJson = t.dump();
            } else if (c.contains("text")) {
                cx.fail(f + "text", "only a child of kind text has a text recipe");
            }
            if (cd.kind == "bitmap") {
                // A bitmap child has no recipe in the file; a small one is made to carry the
                // smoothing flag to createChild().
                json b = json::object();
                b["smoothing"] = cx.boolean(c, "smoothing", f, false);
                cd.recipe = std::make_shared<const json>(b);
                cd.recipeJson = b.dump();
            }
            def->children.push_back(std::move(cd));
        }
    }
    return def;
}

}  // namespace

// Searches subfolders too. The files are committed one by one, so when one throws, those sorted
// before it stay loaded.
void Library::loadFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw std::runtime_error(dir + ": the symbol library folder does not exist");
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());  // the same order on every machine
    for (auto& f : files) loadFile(f);
}

// Works in two phases: parse and check into local lists, then commit. An exception in the first
// phase leaves the loaded symbols and bitmaps as they were, so the file can be corrected and
// loaded again.
void Library::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        // parse_error is caught ahead of its base class, because it carries a byte offset that can
        // be turned into a place in the text.
        throw std::runtime_error(path + ": malformed JSON at " + detail::textPlace(text, e.byte));
    } catch (const json::exception& e) {  // a number too large for a double, and the like
        throw std::runtime_error(path + ": malformed JSON: " + e.what());
    }
    if (!j.is_object()) throw std::runtime_error(path + ": the top level must be an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "symbols" && it.key() != "bitmaps")
            throw std::runtime_error(path + ": field \"" + it.key() + "\": unknown field (symbols, bitmaps)");

    auto& im = impl();
    std::vector<std::shared_ptr<SymbolDef>> parsed;
    if (j.contains("symbols")) {
        const json& syms = j["symbols"];
        if (!syms.is_object()) throw std::runtime_error(path + ": field \"symbols\": must map class names to symbols");
        for (auto it = syms.begin(); it != syms.end(); ++it) {
            auto def = parseSymbol(path, it.key(), it.value());
            // A symbol name belongs to one file; the message names the file that had it first.
            auto old = im.symbols.find(def->name);
            if (old != im.symbols.end())
                throw std::runtime_error(path + ": symbol \"" + def->name + "\": already defined in " +
                                         old->second->file);
            parsed.push_back(def);
        }
    }
    std::vector<std::pair<std::string, Impl::BitmapEntry>> bmps;
    if (j.contains("bitmaps")) {
        const json& b = j["bitmaps"];
        if (!b.is_object())
            throw std::runtime_error(path + ": field \"bitmaps\": must map class names to PNG files or recipes");
        // Relative picture paths count from the folder of the library file, not from the working
        // directory: "art/a.png" in data/ui.json means data/art/a.png. The $generated/ and
        // $install/ prefixes are replaced by folders the platform layer reports, and absolute
        // paths stay.
        std::filesystem::path dir = std::filesystem::path(path).parent_path();
        for (auto it = b.begin(); it != b.end(); ++it) {
            Ctx cx{path, it.key()};
            Impl::BitmapEntry e;
            if (it.value().is_string()) {
                std::string p = it.value().get<std::string>();
                const std::string gen = "$generated/", inst = "$install/";
                if (p.rfind(gen, 0) == 0)
                    p = sys::generatedDir() + "/" + p.substr(gen.size());
                else if (p.rfind(inst, 0) == 0)
                    p = sys::installDir() + "/" + p.substr(inst.size());
                else if (std::filesystem::path(p).is_relative())
                    p = (dir / p).string();
                e.png = p;
            } else if (it.value().is_object()) {
                const json& r = it.value();
                cx.onlyKeys(r, {"width", "height", "transparent", "fill", "shape"}, "bitmaps." + it.key() + ".");
                int w = cx.integer(r, "width", "bitmaps." + it.key() + ".", 0, 1, 8192);
                int h = cx.integer(r, "height", "bitmaps." + it.key() + ".", 0, 1, 8192);
                if (w == 0 || h == 0)
                    cx.fail("bitmaps." + it.key() + ".width", "a drawn bitmap needs width and height");
                bool transparent = cx.boolean(r, "transparent", "", true);
                // The default background is clear when transparent, else opaque white. A given
                // fill gets full alpha even on a transparent bitmap, so "#336699" becomes
                // 0xFF336699.
                uint32_t fill = transparent ? 0x00000000u : 0xFFFFFFFFu;
                if (r.contains("fill")) {
                    uint32_t c;
                    if (!parseColor(r["fill"], c)) cx.fail("bitmaps." + it.key() + ".fill", "must be a colour");
                    fill = 0xFF000000u | c;
                }
                json cmds = r.contains("shape") ? r["shape"] : json::array();
                validateShape(cx, cmds, "bitmaps." + it.key() + ".shape");
                // Everything is captured by value, because the generator runs when the JSON of the
                // file is gone: at the first bitmapData() and again after trimDecoded() has
                // dropped the picture.
                e.gen = [w, h, transparent, fill, cmds] {
                    auto bd = std::make_shared<BitmapData>(w, h, transparent, fill);
                    Shape s;
                    drawShape(s.graphics(), cmds);
                    bd->draw(s, Matrix{}, true);
                    return bd;
                };
            } else {
                cx.fail("bitmaps." + it.key(), "must be a PNG path or a drawn recipe");
            }
            bmps.emplace_back(it.key(), std::move(e));
        }
    }
    // Nothing of a bad file is kept: everything above threw before this point.
    for (auto& d : parsed) im.symbols[d->name] = d;
    for (auto& [n, e] : bmps) im.bitmaps[n] = std::move(e);
}

// ---- lookup and creation ----

const SymbolDef* Library::symbol(const std::string& name) const {
    // Unlike findSymbol() this asks no resolver, so a rule-made symbol is found here only after it
    // has been resolved once. The pointer belongs to the library.
    auto* im = implOrNull();
    if (!im) return nullptr;
    auto it = im->symbols.find(name);
    if (it != im->symbols.end()) return it->second.get();
    auto r = im->resolved.find(name);
    if (r != im->resolved.end()) return r->second.get();
    return nullptr;
}

// Symbols from files win over resolvers, and among the resolvers the first to answer wins. An
// answer is remembered and reused; a miss is not, so a resolver added later can still supply the
// name.
std::shared_ptr<const SymbolDef> Library::findSymbol(const std::string& name) {
    auto& im = impl();
    auto it = im.symbols.find(name);
    if (it != im.symbols.end()) return it->second;
    auto r = im.resolved.find(name);
    if (r != im.resolved.end()) return r->second;
    for (auto& res : im.resolvers) {
        if (auto def = res(name)) {
            im.resolved[name] = def;
            return def;
        }
    }
    return nullptr;
}

// Not a plain lookup: for a name in none of the tables the resolvers run and an answer is stored,
// which is why the const is cast away.
bool Library::has(const std::string& name) const {
    auto* im = implOrNull();
    if (!im) return false;
    if (im->symbols.count(name) || im->resolved.count(name) || im->classes.count(name) || im->bitmaps.count(name) ||
        im->sounds.count(name))
        return true;
    return const_cast<Library*>(this)->findSymbol(name) != nullptr;
}

// Makes an object from a definition. A placed symbol comes back into this method through
// createChild(), so nested symbols become recursion.
std::shared_ptr<DisplayObject> Library::build(const std::shared_ptr<const SymbolDef>& def) {
    auto& im = impl();
    // If A holds B and B holds A, the second A is refused with a log entry and a null result;
    // without this check the recursion would not end.
    if (im.building.count(def->name)) {
        log::write(LogLevel::Error, "Library",
                   "create() @ " + def->file + ": symbol \"" + def->name + "\" is placed inside itself");
        return nullptr;
    }
    im.building.insert(def->name);
    // Takes the name out on every way out, including an exception from a factory or from
    // construct(). A name left behind would make later builds of that symbol fail.
    struct Done {
        Impl& im;
        std::string n;
        ~Done() { im.building.erase(n); }
    } done{im, def->name};

    // Without a `class` field the symbol's own name is tried as a class, and finding none is
    // normal; the warning below is for a class that was named but not registered.
    const std::string& cls = def->linkage.empty() ? def->name : def->linkage;
    auto f = im.classes.find(cls);
    if (f == im.classes.end() && !def->linkage.empty())
        log::write(LogLevel::Warning, "Library",
                   "create() @ " + def->file + ": symbol \"" + def->name + "\": field \"class\": no C++ class \"" +
                       def->linkage + "\" is registered; made as a plain clip");
    // This branch has no timeline, so children are placed once from their first keyframe, and
    // fields left out keep the defaults of the new child. A registered class takes precedence over
    // it.
    if (f == im.classes.end() && def->base == "Sprite") {
        auto sp = std::make_shared<Sprite>();
        for (size_t i = 0; i < def->children.size(); ++i) {
            auto c = createChild(def->children[i], *def, i);
            if (!c) continue;
            c->name = def->children[i].name;
            auto& k = def->children[i].keys.front();
            if (k.x) c->x = *k.x;
            if (k.y) c->y = *k.y;
            if (k.scaleX) c->scaleX = *k.scaleX;
            if (k.scaleY) c->scaleY = *k.scaleY;
            if (k.rotation) c->rotation = *k.rotation;
            if (k.alpha) c->setAlpha(*k.alpha);
            if (k.visible) c->visible = *k.visible;
            sp->addChild(c);
        }
        return sp;
    }
    std::shared_ptr<MovieClip> mc = f != im.classes.end() ? f->second() : std::make_shared<MovieClip>();
    if (!mc) {
        log::write(LogLevel::Error, "Library", "create() @ the factory of \"" + cls + "\" made nothing");
        return nullptr;
    }
    // Two phases: the placed children exist before the class's own set-up runs.
    mc->initFromSymbol(def);
    mc->construct();
    mc->runCurrentFrameScript();  // the clip enters frame 1
    return mc;
}

// Names are tried as symbol, then class, then bitmap. A symbol that is found but fails to build
// gives null; the later kinds are not tried.
std::shared_ptr<DisplayObject> Library::create(const std::string& name) {
    if (auto def = findSymbol(name)) return build(def);
    auto& im = impl();
    auto f = im.classes.find(name);
    if (f != im.classes.end()) {
        // A bound class without art of its own.
        auto mc = f->second();
        if (!mc) return nullptr;
        mc->construct();
        mc->runCurrentFrameScript();
        return mc;
    }
    if (im.bitmaps.count(name)) return std::make_shared<Bitmap>(bitmapData(name));
    log::write(LogLevel::Warning, "Library", "create() @ unknown class name \"" + name + "\"");
    return nullptr;
}

// `index` is the position in owner.children and goes into messages, so that a log line points at
// the same field as a load error.
std::shared_ptr<DisplayObject> Library::createChild(const ChildDef& c, const SymbolDef& owner, size_t index) {
    // A lambda, so the text is put together just when something is logged.
    auto where = [&](const char* field) {
        return owner.file + ": symbol \"" + owner.name + "\": field \"children[" + std::to_string(index) + "]." +
               field + "\"";
    };
    const json* recipe = static_cast<const json*>(c.recipe.get());
    if (c.kind == "symbol") {
        // During a nested build() the outer names are still in `building`, which is how a cycle is
        // noticed.
        if (auto def = findSymbol(c.symbol)) return build(def);
        auto& im = impl();
        auto f = im.classes.find(c.symbol);
        if (f != im.classes.end()) {
            auto mc = f->second();
            if (mc) {
                mc->construct();
                mc->runCurrentFrameScript();
            }
            return mc;
        }
        log::write(LogLevel::Warning, "Library",
                   "create() @ " + where("symbol") + ": unknown class name \"" + c.symbol + "\"");
        return nullptr;
    }
    if (c.kind == "shape") {
        auto s = std::make_shared<Shape>();
        if (recipe) drawShape(s->graphics(), *recipe);
        return s;
    }
    if (c.kind == "text") return makeText(recipe ? *recipe : json::object());
    if (c.kind == "bitmap") {
        auto data = bitmapData(c.symbol);
        if (!data)
            log::write(LogLevel::Warning, "Library",
                       "create() @ " + where("symbol") + ": unknown bitmap \"" + c.symbol + "\"");
        bool smooth = recipe && recipe->value("smoothing", false);
        // The object is made even when the data is missing, so after the warning the child still
        // takes its place in the list.
        return std::make_shared<Bitmap>(data, smooth);
    }
    return nullptr;
}

// Finds references to unknown names without building anything. It is apart from loading, because a
// file may refer to symbols of a file loaded later. Resolvers are asked, and their answers
// remembered.
std::vector<std::string> Library::check() {
    std::vector<std::string> problems;
    auto* im = implOrNull();
    if (!im) return problems;
    for (auto& [name, def] : im->symbols) {
        for (size_t i = 0; i < def->children.size(); ++i) {
            auto& c = def->children[i];
            bool ok = true;
            if (c.kind == "symbol") ok = findSymbol(c.symbol) || im->classes.count(c.symbol);
            if (c.kind == "bitmap") ok = im->bitmaps.count(c.symbol) != 0;
            if (!ok)
                problems.push_back(def->file + ": symbol \"" + name + "\": field \"children[" + std::to_string(i) +
                                   "].symbol\": unknown " + (c.kind == "bitmap" ? "bitmap" : "class name") + " \"" +
                                   c.symbol + "\"");
        }
    }
    return problems;
}

// Names come out sorted, as std::map keeps them; symbols made by resolvers are left out.
std::vector<std::string> Library::symbolNames() const {
    std::vector<std::string> out;
    if (auto* im = implOrNull())
        for (auto& [n, d] : im->symbols) out.push_back(n);
    return out;
}

// A second registration under the same name replaces the first; clips already made are not
// touched.
void Library::registerClass(const std::string& linkage, Factory f) { impl().classes[linkage] = std::move(f); }

void Library::addResolver(Resolver r) {
    // An empty function is dropped here, since calling it in findSymbol() would throw.
    if (r) impl().resolvers.push_back(std::move(r));
}

// ---- bitmaps ----

void Library::addBitmap(const std::string& name, const std::string& pngPath) { replaceBitmap(name, pngPath, {}); }

void Library::addBitmapGenerator(const std::string& name, std::function<std::shared_ptr<BitmapData>()> gen) {
    replaceBitmap(name, {}, std::move(gen));
}

// Shared by addBitmap() and addBitmapGenerator(), which fill either png or gen. The bookkeeping of
// the old picture must be undone before the entry is overwritten, because `used` is lost with it.
void Library::replaceBitmap(const std::string& name, std::string png,
                            std::function<std::shared_ptr<BitmapData>()> gen) {
    Impl::BitmapEntry e;
    e.png = std::move(png);
    e.gen = std::move(gen);
    auto& im = impl();
    auto it = im.bitmaps.find(name);
    if (it != im.bitmaps.end() && it->second.master) {  // the picture it replaces is no longer counted
        im.decodedBytes -= it->second.master->byteSize();
        im.recent.erase(it->second.used);
    }
    im.bitmaps[name] = std::move(e);
}

std::shared_ptr<BitmapData> Library::bitmapData(const std::string& name) {
    auto& im = impl();
    auto it = im.bitmaps.find(name);
    if (it == im.bitmaps.end()) {
        log::write(LogLevel::Warning, "Library", "bitmapData() @ unknown bitmap \"" + name + "\"");
        return nullptr;
    }
    auto& e = it->second;
    if (!e.master) {
        // A generator wins over a path. A failed load is not remembered, so the next request tries
        // again.
        e.master = e.gen ? e.gen() : BitmapData::loadPNG(e.png);
        if (!e.master) {
            log::write(LogLevel::Error, "Library",
                       "bitmapData() @ \"" + name + "\": cannot load " + (e.png.empty() ? "its generator" : e.png));
            return nullptr;
        }
        im.recent.push_front(name);
        im.decodedBytes += e.master->byteSize();
    } else {
        // splice moves the node without copying it, so e.used stays valid and now points to the
        // front.
        im.recent.splice(im.recent.begin(), im.recent, e.used);
    }
    e.used = im.recent.begin();
    // Every caller gets bitmap data of its own over the shared pixels: disposing one never frees another
    // owner's bitmap, and a write copies first.
    auto out = e.master->share();
    // Trimming comes after share(): `out` holds the pixels, so the picture just asked for counts
    // as in use and stays even under a budget of 0.
    trimDecoded();
    return out;
}

size_t Library::decodedBitmapBytes() const {
    auto* im = implOrNull();
    return im ? im->decodedBytes : 0;
}

void Library::trimDecoded() {
    auto& im = impl();
    const int64_t budget = Settings::instance().getInt("library.bitmapBudgetMB", kDefaultBitmapBudgetMB);
    // Megabytes to bytes: 64 << 20 is 67108864. A negative setting counts as 0, which keeps only
    // pictures in use.
    const size_t limit = size_t(std::max<int64_t>(budget, 0)) << 20;
    // The least recently asked for go first; a picture still held by a bitmap (shown, or kept by its owner) stays:
    // dropping it would free nothing and decode it a second time at the next request.
    for (auto at = im.recent.end(); im.decodedBytes > limit && at != im.recent.begin();) {
        // Steps backwards from the end of `recent`. The total may stay above the limit when the
        // remaining pictures are in use.
        --at;
        auto& e = im.bitmaps[*at];
        if (e.master->pixelsShared()) continue;
        im.decodedBytes -= e.master->byteSize();
        e.master.reset();
        // erase returns the node after the removed one, so the next step back reaches the one
        // before it: with A, B, C and C dropped, the walk goes on at B.
        at = im.recent.erase(at);
    }
}

// ---- sounds ----

void Library::addSound(const std::string& name, const std::string& path) { impl().sounds[name] = path; }

// Unknown names give an empty string without a log entry; the caller has to test for it.
std::string Library::soundPath(const std::string& name) const {
    auto* im = implOrNull();
    if (!im) return "";
    auto it = im->sounds.find(name);
    return it == im->sounds.end() ? std::string() : it->second;
}

// Collected in a set, so a file used under several names appears once and the list is sorted.
// Drawn bitmaps have no file and are left out; whether a file exists is not checked.
std::vector<std::string> Library::assetFiles() const {
    std::set<std::string> files;
    if (auto* im = implOrNull()) {
        for (auto& [n, e] : im->bitmaps)
            if (!e.png.empty()) files.insert(e.png);
        for (auto& [n, p] : im->sounds) files.insert(p);
    }
    return {files.begin(), files.end()};
}

std::vector<std::string> Library::soundNames() const {
    std::vector<std::string> out;
    if (auto* im = implOrNull())
        for (auto& [n, p] : im->sounds) out.push_back(n);
    return out;
}

}  // namespace rt
