/*
 * Turns JSON recipes into PNG files and a manifest. generate gathers the recipe files in sorted
 * order and passes each parsed document to drawRecipe, which expands families into plain bitmap
 * objects with substitute and gives every bitmap to drawBitmap. There makeShape builds a tree of
 * display objects, calling itself through makeGroup for nested groups, and the tree is drawn into
 * the bitmap. A Ctx travels along the whole path so that an error can name its file, bitmap and
 * field. Errors are exceptions that nothing here catches to carry on, so the first bad recipe ends
 * the run.
 */
#include "recipe.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "rt/display.h"
#include "rt/graphics.h"
#include "rt/text.h"

namespace assetgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Upper limit for either side, which keeps one bitmap to 4096 * 4096 = 16777216 pixels.
constexpr int kMaxSide = 4096;

// The place an error is reported for. The bitmap name stays empty until drawBitmap has accepted
// it, so earlier errors name the file alone.
struct Ctx {
    std::string file, bitmap;
    // Being noreturn lets num and str end their missing-key branch here without a return value. A
    // circle without a radius reads: file: bitmap "NAME": field "r": missing.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        std::string where = file;
        if (!bitmap.empty()) where += ": bitmap \"" + bitmap + "\"";
        throw std::runtime_error(where + ": field \"" + field + "\": " + what);
    }
    // The default stands in for an absent key only. A key that is present with the wrong type,
    // null included, fails even where a default exists.
    double num(const json& j, const char* key, std::optional<double> def = std::nullopt) const {
        if (!j.contains(key)) {
            if (def) return *def;
            fail(key, "missing");
        }
        // is_number is tested first because get<double> on another type would throw the JSON
        // library's own error, without the file and field.
        if (!j[key].is_number() || !std::isfinite(j[key].get<double>())) fail(key, "must be a number");
        return j[key].get<double>();
    }
    std::string str(const json& j, const char* key, std::optional<std::string> def = std::nullopt) const {
        if (!j.contains(key)) {
            if (def) return *def;
            fail(key, "missing");
        }
        if (!j[key].is_string()) fail(key, "must be a string");
        return j[key].get<std::string>();
    }
};

// "#RRGGBB" (opaque) or "#AARRGGBB".
uint32_t parseColor(const Ctx& c, const std::string& field, const json& v) {
    if (!v.is_string()) c.fail(field, "must be a colour \"#RRGGBB\" or \"#AARRGGBB\"");
    std::string s = v.get<std::string>();
    // The "#" is optional: "FF8000" and "#FF8000" give the same colour.
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        c.fail(field, "must be a colour \"#RRGGBB\" or \"#AARRGGBB\", not \"" + v.get<std::string>() + "\"");
    // Length and digits are checked above, so stoul has something to convert and at most eight hex
    // digits, which fit 32 bits.
    uint32_t x = uint32_t(std::stoul(s, nullptr, 16));
    // Six digits get an opaque alpha byte: "#FF8000" becomes 0xFFFF8000. Eight digits carry their
    // own: "#80FF8000" stays 0x80FF8000, an alpha of 128 out of 255.
    return s.size() == 6 ? (0xFF000000u | x) : x;
}

// The name becomes part of an output path and is compared with file stems in generate, so
// separators, dots and spaces are refused. The ranges are written out to accept ASCII alone,
// whatever the locale.
bool validName(const std::string& n) {
    return !n.empty() && n.size() <= 128 && std::all_of(n.begin(), n.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    });
}

// The box a gradient spans: the shape's own geometry.
rt::Rectangle geometryBox(const Ctx& c, const json& s, const std::string& type) {
    if (type == "circle") {
        // A circle's x and y are its centre, while the other boxes start at the top left corner.
        // Centre 50,40 with r 10 gives the box 40,30,20,20.
        double r = c.num(s, "r");
        return {c.num(s, "x") - r, c.num(s, "y") - r, 2 * r, 2 * r};
    }
    if (type == "path") {
        // The limits start inverted, so the first point replaces all four. If there is no point, l
        // stays greater than r and the box is empty. Control points of "Q" count too, so the box
        // can be larger than the visible curve.
        double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
        for (auto& cmd : s["commands"])
            for (size_t i = 1; i + 1 < cmd.size(); i += 2) {
                double x = cmd[i].get<double>(), y = cmd[i + 1].get<double>();
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
            }
        if (l > r) return {};
        return {l, t, r - l, b - t};
    }
    return {c.num(s, "x"), c.num(s, "y"), c.num(s, "w"), c.num(s, "h")};
}

void beginFill(const Ctx& c, rt::Graphics& g, const json& s, const rt::Rectangle& box) {
    // Without a fill the shape is drawn with its line alone.
    if (!s.contains("fill")) return;
    const json& f = s["fill"];
    double alpha = c.num(s, "alpha", 1.0);
    if (f.is_string()) {
        uint32_t argb = parseColor(c, "fill", f);
        // The shape's alpha and the colour's own alpha multiply: alpha 0.5 with "#80FF0000" gives
        // 0.5 * 128 / 255, about 0.25.
        g.beginFill(argb & 0xFFFFFF, alpha * double(argb >> 24) / 255.0);
        return;
    }
    if (!f.is_object()) c.fail("fill", "must be a colour or a gradient object");
    std::string kind = c.str(f, "gradient");
    if (kind != "linear" && kind != "radial") c.fail("fill.gradient", "must be \"linear\" or \"radial\"");
    if (!f.contains("colors") || !f["colors"].is_array() || f["colors"].size() < 2)
        c.fail("fill.colors", "must list at least two colours");
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<int> ratios;
    size_t n = f["colors"].size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t argb = parseColor(c, "fill.colors", f["colors"][i]);
        colors.push_back(argb & 0xFFFFFF);
        alphas.push_back(alpha * double(argb >> 24) / 255.0);
        // Default ratios spread the colours evenly over 0..255: three colours get 0, 128 (127.5
        // rounded up) and 255. The check for two colours above keeps n - 1 from being zero.
        ratios.push_back(int(std::lround(255.0 * double(i) / double(n - 1))));
    }
    if (f.contains("ratios")) {
        if (!f["ratios"].is_array() || f["ratios"].size() != n) c.fail("fill.ratios", "must have one ratio per colour");
        for (size_t i = 0; i < n; ++i) {
            if (!f["ratios"][i].is_number()) c.fail("fill.ratios", "must be numbers 0..255");
            // Given ratios replace the even spread. A fraction is cut off and a value out of range
            // is pulled to the nearer end, so 127.9 becomes 127 and 300 becomes 255.
            ratios[i] = std::clamp(f["ratios"][i].get<int>(), 0, 255);
        }
    }
    double rot = c.num(f, "rotation", 0.0) * M_PI / 180.0;
    // The gradient is laid over the shape's own box, so it moves and grows with the shape. The
    // rotation was turned from degrees into radians above.
    g.beginGradientFill(kind == "linear" ? rt::GradientType::Linear : rt::GradientType::Radial, colors, alphas, ratios,
                        rt::Graphics::createGradientBox(box.width, box.height, rot, box.x, box.y));
}

void lineStyle(const Ctx& c, rt::Graphics& g, const json& s) {
    if (!s.contains("line")) {
        // A shape without "line" still sets the style, with the call's default arguments. An empty
        // "line" object is different: it gives an opaque black line of width 2.
        g.lineStyle();
        return;
    }
    const json& l = s["line"];
    if (!l.is_object()) c.fail("line", "must be an object with width and color");
    uint32_t argb = parseColor(c, "line.color", l.contains("color") ? l["color"] : json("#000000"));
    g.lineStyle(c.num(l, "width", 2.0), argb & 0xFFFFFF, c.num(l, "alpha", 1.0) * double(argb >> 24) / 255.0);
}

// Declared ahead because makeGroup and makeShape call each other.
std::shared_ptr<rt::DisplayObject> makeShape(const Ctx& c, const json& s);

std::shared_ptr<rt::DisplayObject> makeGroup(const Ctx& c, const json& s) {
    auto g = std::make_shared<rt::Sprite>();
    g->x = c.num(s, "x", 0.0);
    g->y = c.num(s, "y", 0.0);
    double scale = c.num(s, "scale", 1.0);
    // "scale" is the default for both axes and an axis of its own wins: scale 2 with scaleX 3
    // gives 3 across and 2 down.
    g->scaleX = c.num(s, "scaleX", scale);
    g->scaleY = c.num(s, "scaleY", scale);
    g->rotation = c.num(s, "rotation", 0.0);
    g->setAlpha(c.num(s, "alpha", 1.0));
    if (!s.contains("shapes") || !s["shapes"].is_array()) c.fail("shapes", "must be a list of shapes");
    for (auto& child : s["shapes"]) g->addChild(makeShape(c, child));
    return g;
}

std::shared_ptr<rt::DisplayObject> makeText(const Ctx& c, const json& s) {
    auto tf = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.font = c.str(s, "face", "gothic");
    f.size = c.num(s, "size", 20.0);
    // Text takes the colour without its alpha byte, so "#80FF0000" is written as plain 0xFF0000.
    f.color = parseColor(c, "color", s.contains("color") ? s["color"] : json("#000000")) & 0xFFFFFF;
    std::string align = c.str(s, "align", "left");
    if (align == "center")
        f.align = rt::TextAlign::Center;
    else if (align == "right")
        f.align = rt::TextAlign::Right;
    else if (align != "left")
        c.fail("align", "must be left, center or right");
    tf->setDefaultTextFormat(f);
    tf->x = c.num(s, "x", 0.0);
    tf->y = c.num(s, "y", 0.0);
    tf->setBoxSize(c.num(s, "w", 100.0), c.num(s, "h", 40.0));
    tf->wordWrap = s.value("wrap", false);
    tf->multiline = true;
    // "html" wins over "text" when both are given. A number is accepted as text because substitute
    // turns a string that is just "{n}" into the number itself; dump writes 7 as "7".
    if (s.contains("html"))
        tf->setHtmlText(c.str(s, "html"));
    else if (s.contains("text") && s["text"].is_number())
        tf->setText(s["text"].dump());  // "{n}" of a family
    else
        tf->setText(c.str(s, "text"));
    return tf;
}

std::shared_ptr<rt::DisplayObject> makeShape(const Ctx& c, const json& s) {
    if (!s.is_object()) c.fail("shapes", "each shape must be an object");
    std::string type = c.str(s, "type");
    if (type == "group") return makeGroup(c, s);
    if (type == "text") return makeText(c, s);
    auto shape = std::make_shared<rt::Shape>();
    rt::Graphics& g = shape->graphics();
    if (type == "path") {
        // The whole path is checked before anything reads it: geometryBox and the drawing loop
        // below fetch op names and coordinates without testing types again.
        if (!s.contains("commands") || !s["commands"].is_array()) c.fail("commands", "must be a list of path commands");
        for (auto& cmd : s["commands"]) {
            if (!cmd.is_array() || cmd.empty() || !cmd[0].is_string())
                c.fail("commands", "each command is [\"M\"|\"L\"|\"Q\", numbers...]");
            std::string op = cmd[0].get<std::string>();
            // Sizes include the op name: "M" and "L" carry one point (3 entries), "Q" a control
            // point and an end point (5).
            size_t want = op == "Q" ? 5 : 3;
            if ((op != "M" && op != "L" && op != "Q") || cmd.size() != want)
                c.fail("commands", "bad command \"" + op + "\"");
            for (size_t i = 1; i < cmd.size(); ++i)
                if (!cmd[i].is_number()) c.fail("commands", "coordinates must be numbers");
        }
    } else if (type != "rect" && type != "roundRect" && type != "circle" && type != "ellipse") {
        c.fail("type", "unknown shape type \"" + type + "\"");
    }
    rt::Rectangle box = geometryBox(c, s, type);
    // Line and fill are set before the drawing calls they apply to, and endFill closes the fill
    // after the last one.
    lineStyle(c, g, s);
    beginFill(c, g, s, box);
    if (type == "rect") g.drawRect(box.x, box.y, box.width, box.height);
    if (type == "roundRect") g.drawRoundRect(box.x, box.y, box.width, box.height, c.num(s, "corner", 14.0));
    if (type == "ellipse") g.drawEllipse(box.x, box.y, box.width, box.height);
    // The circle reads x, y and r again because the box holds its corner, not its centre.
    if (type == "circle") g.drawCircle(c.num(s, "x"), c.num(s, "y"), c.num(s, "r"));
    if (type == "path") {
        for (auto& cmd : s["commands"]) {
            std::string op = cmd[0].get<std::string>();
            if (op == "M") g.moveTo(cmd[1].get<double>(), cmd[2].get<double>());
            if (op == "L") g.lineTo(cmd[1].get<double>(), cmd[2].get<double>());
            if (op == "Q")
                g.curveTo(cmd[1].get<double>(), cmd[2].get<double>(), cmd[3].get<double>(), cmd[4].get<double>());
        }
    }
    g.endFill();
    return shape;
}

Drawn drawBitmap(const std::string& file, const json& b) {
    Ctx c{file, ""};
    if (!b.is_object()) c.fail("bitmaps", "each bitmap must be an object");
    std::string name = c.str(b, "name");
    // The context has no bitmap name yet, so the message quotes the rejected name itself.
    if (!validName(name)) c.fail("name", "\"" + name + "\" must be letters, digits and _ only");
    c.bitmap = name;
    double w = c.num(b, "width"), h = c.num(b, "height");
    // The sides are kept as doubles up to here so that 64.5 is refused instead of being cut to 64;
    // 64.0 passes. If both sides are wrong, the width is the one reported.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || w != std::floor(w) || h != std::floor(h))
        c.fail(w < 1 || w > kMaxSide || w != std::floor(w) ? "width" : "height",
               "must be a whole number from 1 to " + std::to_string(kMaxSide));
    // Without a background the bitmap starts as white with alpha 0, that is, fully transparent.
    uint32_t bg = b.contains("background") ? parseColor(c, "background", b["background"]) : 0x00FFFFFFu;
    auto root = std::make_shared<rt::Sprite>();
    if (!b.contains("shapes") || !b["shapes"].is_array()) c.fail("shapes", "must be a list of shapes");
    for (auto& s : b["shapes"]) root->addChild(makeShape(c, s));
    auto bd = std::make_shared<rt::BitmapData>(int(w), int(h), true, bg);
    bd->draw(*root, {}, true);
    return {name, bd};
}

// Replaces "{var}" in every string of a template; a string that is exactly "{var}" takes the value itself.
json substitute(const json& t, const std::map<std::string, json>& vars) {
    if (t.is_string()) {
        std::string s = t.get<std::string>();
        // An exact match returns the value with its type, so with n = 3 an "x" of "{n}" becomes
        // the number 3 and passes Ctx::num, which refuses strings.
        for (auto& [k, v] : vars)
            if (s == "{" + k + "}") return v;
        for (auto& [k, v] : vars) {
            std::string key = "{" + k + "}", rep = v.is_string() ? v.get<std::string>() : v.dump();
            // The search goes on behind the inserted text, so a value that contains its own
            // placeholder cannot loop for ever. With n = 3, "A_{n}_{n}" becomes "A_3_3".
            for (size_t i = s.find(key); i != std::string::npos; i = s.find(key, i + rep.size()))
                s.replace(i, key.size(), rep);
        }
        return s;
    }
    if (t.is_array()) {
        json out = json::array();
        for (auto& e : t) out.push_back(substitute(e, vars));
        return out;
    }
    if (t.is_object()) {
        json out = json::object();
        // Placeholders are replaced in values, not in the keys of an object.
        for (auto& [k, v] : t.items()) out[k] = substitute(v, vars);
        return out;
    }
    return t;
}

}  // namespace

std::vector<Drawn> drawRecipe(const json& recipe, const std::string& file) {
    Ctx c{file, ""};
    if (!recipe.is_object()) c.fail("(top)", "a recipe is an object with \"bitmaps\" and/or \"families\"");
    std::vector<Drawn> out;
    if (recipe.contains("bitmaps")) {
        if (!recipe["bitmaps"].is_array()) c.fail("bitmaps", "must be a list");
        for (auto& b : recipe["bitmaps"]) out.push_back(drawBitmap(file, b));
    }
    if (recipe.contains("families")) {
        if (!recipe["families"].is_array()) c.fail("families", "must be a list");
        for (auto& fam : recipe["families"]) {
            if (!fam.is_object()) c.fail("families", "each family must be an object");
            std::string names = c.str(fam, "names");
            if (names.find("{n}") == std::string::npos) c.fail("names", "must contain {n}");
            double from = c.num(fam, "from"), to = c.num(fam, "to");
            // Limits one family to 10001 bitmaps, so a mistyped end cannot start an enormous run.
            if (from != std::floor(from) || to != std::floor(to) || to < from || to - from > 10000)
                c.fail("to", "from and to must be whole numbers with from <= to");
            if (!fam.contains("bitmap")) c.fail("bitmap", "missing");
            std::map<std::string, json> lists;
            if (fam.contains("vars")) {
                if (!fam["vars"].is_object()) c.fail("vars", "must map names to lists");
                for (auto& [k, v] : fam["vars"].items()) {
                    if (!v.is_array() || v.empty()) c.fail("vars." + k, "must be a non-empty list");
                    lists[k] = v;
                }
            }
            for (int n = int(from); n <= int(to); ++n) {
                // "n" is the number itself and "i" counts from 0: a family from 5 to 7 sees n 5,
                // 6, 7 and i 0, 1, 2. The lists are stored afterwards, so a list called "n" or "i"
                // replaces the built-in value.
                std::map<std::string, json> vars{{"n", n}, {"i", n - int(from)}};
                // Lists repeat when they are shorter than the family: with three entries, i = 4
                // takes the entry at index 1.
                for (auto& [k, v] : lists) vars[k] = v[size_t(n - int(from)) % v.size()];
                json b = substitute(fam["bitmap"], vars);
                // Set after the substitution, so "names" replaces a name written in the template.
                b["name"] = substitute(json(names), vars);
                out.push_back(drawBitmap(file, b));
            }
        }
    }
    return out;
}

int generate(const std::string& recipesDir, const std::string& outDir) {
    std::vector<fs::path> files;
    // A path that is not a directory counts as one without recipes.
    if (fs::is_directory(recipesDir))
        for (auto& e : fs::recursive_directory_iterator(recipesDir))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order. Sorting makes the drawing order repeatable, and with
    // it the file that a duplicate error blames.
    std::sort(files.begin(), files.end());
    fs::create_directories(outDir);
    // Serves three purposes: finding duplicates, telling which PNGs are still in use, and giving
    // the returned count.
    std::map<std::string, std::string> madeBy;  // name -> recipe file
    json manifest = {{"bitmaps", json::object()}};
    for (auto& f : files) {
        std::ifstream in(f);
        json j;
        try {
            in >> j;
        } catch (const std::exception& e) { throw std::runtime_error(f.string() + ": not valid JSON: " + e.what()); }
        // A recipe is drawn completely before its first PNG is saved, so a malformed one writes
        // none of its own pictures. Those of earlier files are already on disk by then.
        for (Drawn& d : drawRecipe(j, f.string())) {
            // Also catches a name used twice within one recipe file, as every name is recorded
            // right after this test.
            if (auto it = madeBy.find(d.name); it != madeBy.end())
                throw std::runtime_error(f.string() + ": bitmap \"" + d.name + "\" is also made by " + it->second);
            madeBy[d.name] = f.string();
            std::string png = d.name + ".png";
            if (!d.bitmap->savePNG((fs::path(outDir) / png).string()))
                throw std::runtime_error("cannot write " + (fs::path(outDir) / png).string());
            manifest["bitmaps"][d.name] = png;
        }
    }
    // Pictures no recipe makes any more.
    for (auto& e : fs::directory_iterator(outDir))
        if (e.path().extension() == ".png" && !madeBy.count(e.path().stem().string())) fs::remove(e.path());
    // Written last, so a run that throws earlier leaves the previous manifest as it was.
    std::ofstream(fs::path(outDir) / "manifest.json") << manifest.dump(2) << "\n";
    return int(madeBy.size());
}

}  // namespace assetgen
