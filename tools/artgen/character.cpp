/*
 * Draws a person as an SVG figure for a given year, pose and animation frame. characterSvg merges
 * the traits that hold in that year through lookOf, derives measurements and colours in bodyOf,
 * then lets the part functions append markup to the one string in Ctx. The floor is y = 0, up is
 * negative and x = 0 is the middle of the body, so the closing wrapper only has to shift the
 * finished group into place. SVG paints in document order, so the order of calls decides what
 * covers what: legs, torso, worn items, arms, then head. Colours the traits leave out come from
 * the decade's palette, picked by a hash of the person's id.
 */
#include "character.h"
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <regex>
#include <stdexcept>

namespace artgen {

namespace {

constexpr const char* INK = "#4a3428";  // outlines: soft dark brown, never black

// Clamping t keeps the result between a and b, so a colour channel blended by mix cannot leave 0
// to 255.
double lerp(double a, double b, double t) { return a + (b - a) * std::clamp(t, 0.0, 1.0); }

// Piecewise-linear table lookup.
double table(const std::vector<std::pair<double, double>>& t, double x) {
    // The table must be non-empty and sorted by ascending x. Inputs outside it take the first or
    // last value instead of being extrapolated, so every age past the last row gets the same
    // figure.
    if (x <= t.front().first) return t.front().second;
    // Stops at the first row whose x is not below the input and blends from the row before. With
    // the heads table in bodyOf, age 4 lies halfway between (2, 2.1) and (6, 2.4) and gives 2.25.
    for (size_t i = 1; i < t.size(); ++i)
        if (x <= t[i].first)
            return lerp(t[i - 1].second, t[i].second, (x - t[i - 1].first) / (t[i].first - t[i - 1].first));
    return t.back().second;
}

// Colours that go through here must be written as six hex digits, with or without the leading #.
// std::stoul throws when the text does not begin with a hex digit, so a colour name such as "red"
// ends the drawing with an exception.
uint32_t rgbOf(const std::string& hex) {
    std::string s = hex[0] == '#' ? hex.substr(1) : hex;
    return uint32_t(std::stoul(s, nullptr, 16));
}
// The zero padding matters: a dark colour keeps all six digits, so rgbOf can read it back and
// lineArt's six-digit pattern still matches it.
std::string hexOf(uint32_t c) { return format("#%06x", c & 0xFFFFFF); }
std::string mix(const std::string& a, const std::string& b, double t) {
    uint32_t x = rgbOf(a), y = rgbOf(b);
    auto ch = [&](int sh) {
        return uint32_t(std::lround(lerp(double((x >> sh) & 0xFF), double((y >> sh) & 0xFF), t)));
    };
    return hexOf((ch(16) << 16) | (ch(8) << 8) | ch(0));
}
// Moves 28% of the way to a dark brown rather than to black, in keeping with the brown outlines.
std::string shade(const std::string& c) { return mix(c, "#3a2418", 0.28); }
std::string light(const std::string& c) { return mix(c, "#ffffff", 0.3); }

// FNV-1a in 32 bits, where wrapping on overflow is part of the algorithm. Unlike std::hash it
// gives the same value on every platform and in every run, so a person keeps the same default
// clothes. Changing it would recolour everyone who has no explicit outfit traits.
uint32_t hashOf(const std::string& s) {
    uint32_t h = 2166136261u;
    // Reading the bytes as unsigned char keeps ids with non-ASCII letters from being
    // sign-extended, which would make the hash depend on the platform's char type.
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// The decade's clothes: 1980s bold, 1990s denim and pastels, 2000s low-contrast layers, 2010s muted neutrals.
struct Fashion {
    // Neither list may be empty, because Ctx::outfit takes the hash modulo the list size.
    std::vector<std::string> tops, bottoms;
    // Both are added to the half width of the shoulders in bodyOf. Padding is scaled by sex and
    // left out for children, while looseness applies to everyone in full.
    double shoulderPad = 0, loose = 0;
    // When set, bodyOf picks a separate inner top, which torso shows as a wedge at the neck.
    bool layered = false;
};
// The limits are tested in rising order and the first match wins: 1989 still has shoulder pads,
// 1990 has the loose cut. Years before 1980 share the first look and years after 2019 the last.
// The braces fill Fashion by position, so reordering its fields would mix up the numbers here.
Fashion fashionOf(int year) {
    if (year < 1990)
        return {{"#d2473a", "#2f5fb3", "#e8b422", "#c8407e", "#2a9d6f", "#7a3fa0"},
                {"#2d3147", "#f1ead8", "#5a4636", "#1f3b6b"},
                5,
                0,
                false};
    if (year < 2000)
        return {{"#4a6fa5", "#f4b6c2", "#b8d8e8", "#cfe6d2", "#f7e3a1", "#e9ecef"},
                {"#3f5f8f", "#2f4a73", "#d9cbb0", "#6b6f7a"},
                0,
                4,
                false};
    if (year < 2010)
        return {{"#8f8a83", "#6d7b8a", "#b9a68f", "#7c8b6f", "#a58f9a", "#5d6770"},
                {"#3b3f46", "#5b6a7f", "#8c7a66", "#2e3440"},
                0,
                1,
                true};
    return {{"#c8bfb2", "#8a9399", "#5f6b66", "#d9d4cc", "#b39b86", "#7d8a99"},
            {"#3f4a52", "#6b6259", "#2f3338", "#9aa0a6"},
            0,
            0,
            true};
}

// The state of one drawing, handed to nearly every function below. It lives only for the length of
// one characterSvg call.
struct Ctx {
    // Held by reference, so the Person must outlive the context.
    const Person& p;
    int year;
    // At least 0; characterSvg clamps it.
    int age;
    Pose pose;
    int frame;
    nlohmann::json traits;  // the person's row as it stands in `year` (lookOf)
    // The markup so far. Helpers only append to it, so whatever is drawn later lies on top.
    std::string out;

    // Traits with defaults.
    std::string str(const char* key, const std::string& def) const {
        // The contains check has to come first: traits is const here, and operator[] on a const
        // json object must not be given a missing key. Only an absent key yields the default; a
        // key that is present with null or another type throws.
        if (!traits.contains(key)) return def;
        if (!traits[key].is_string())
            throw std::runtime_error("person " + p.id + ": trait \"" + key + "\" must be a string");
        return traits[key].get<std::string>();
    }
    int num(const char* key, int def) const {
        if (!traits.contains(key)) return def;
        if (!traits[key].is_number())
            throw std::runtime_error("person " + p.id + ": trait \"" + key + "\" must be a number");
        return traits[key].get<int>();
    }
    bool from(const char* key) const {  // a trait given as the year it begins (true = always)
        // An absent trait counts as never begun.
        if (!traits.contains(key)) return false;
        const auto& v = traits[key];
        if (v.is_boolean()) return v.get<bool>();
        // The starting year itself counts: glasses given as 1995 are off in 1994 and on in 1995. A
        // boolean ignores the year, so a later decade row can switch a trait off again with false.
        if (v.is_number()) return year >= v.get<int>();
        throw std::runtime_error("person " + p.id + ": trait \"" + key + "\" must be true, false or a year");
    }
    // An outfit colour: the trait of the year's look, else the decade's palette by the person.
    std::string outfit(const char* key, const std::vector<std::string>& palette, uint32_t salt) const {
        // An explicit colour wins over the palette, and str still throws if it is not a string.
        if (traits.contains(key)) return str(key, "");
        // The salt makes top, bottom and inner colour follow different sequences for the same id.
        // A hash of 100 with salt 1 and six tops gives 50 + 1 = 51, and 51 % 6 = 3, the fourth
        // colour. The year plays no part in the index, so the choice holds through a decade.
        // Reordering a palette changes people's clothes.
        return palette[(hashOf(p.id) / (salt + 1) + salt) % palette.size()];
    }
};

// Measurements and colours worked out once by bodyOf and then only read. Lengths are in drawing
// units before the output scale.
struct Body {
    // H is the whole height and equals hh + legLen + torso, where hh and hw are the full height
    // and width of the head. sw and hipw are half widths: torso draws from x - sw to x + sw. belly
    // widens the hips and stoop pushes the head down and, when walking, forward.
    double H, hh, hw, legLen, torso, sw, hipw, belly, stoop;
    double headCy;  // standing
    // top2 equal to top means that no inner layer is worn; torso tests for exactly that.
    std::string skin, hair, top, top2, bottom, shoes;
    std::string jacket, jacketColor, sleeve;  // an open or buttoned layer over the top; the arms' colour
    // A baby is also flagged as a child. rolled is set only when the sleeves have the top's
    // colour.
    bool female, skirt, child, baby, rolled;
};

// Order counts here: the height sets the head, the head sets legs and torso, and the shoulder
// width must have all its additions before the hips are taken from it.
Body bodyOf(const Ctx& c) {
    Body b{};
    b.female = c.str("sex", "m") == "f";
    b.baby = c.age < 2;
    b.child = c.age < 13;
    std::string build = c.str("build", "normal");
    // The adult height is also the last row of the growth table, so build changes how tall a
    // teenager is from 14 on but leaves younger children alike.
    double adultH = b.female ? 154 : 164;
    if (build == "tall") adultH += 8;
    if (build == "small") adultH -= 6;
    // Height by age, linear between the rows: at nine and a half, halfway from 116 to 132, it is
    // 124. From 17 on it is the adult height.
    b.H = table({{0, 56}, {2, 78}, {5, 98}, {8, 116}, {11, 132}, {14, 146}, {17, adultH}}, c.age);
    b.H = std::min(b.H, adultH);
    // Old people shrink by 0.8 a year after 68, up to 8 units at 78; at 73 the loss is 4.
    if (c.age > 68) b.H -= std::min(8.0, (c.age - 68) * 0.8);
    // How many head heights make up the body. Small children have few, which gives them large
    // heads for their size.
    double heads = table({{2, 2.1}, {6, 2.4}, {10, 2.6}, {14, 2.9}, {17, 3.05}}, c.age);
    // The cap holds back the tallest figures: a tall man is 172 high, 172 / 3.05 is 56.4, and he
    // gets 56.
    b.hh = std::min(b.H / heads, 56.0);
    b.hw = b.hh * 0.94;
    // Legs take their share of what is left below the head, less of it for children. A man of
    // normal build has 164 - 53.8 = 110.2, so 55.1 for the legs.
    b.legLen = (b.H - b.hh) * (b.child ? 0.44 : 0.5);
    // The torso takes the remainder, so the parts add up to H whatever share the legs get.
    b.torso = b.H - b.hh - b.legLen;
    double scale = b.H / adultH;
    // Shoulders shrink with height but not below 0.6 of the adult width, or small children would
    // turn into sticks. A boy of five is 98 / 164, just under the limit, and gets 24 * 0.6 = 14.4.
    b.sw = (b.female ? 20 : 24) * std::max(0.6, scale);
    if (build == "slim") b.sw -= 3;
    if (build == "stout") b.sw += 6;
    Fashion fa = fashionOf(c.year);
    // In the 1980s this adds 4 for a woman and 2.5 for a man.
    if (!b.child) b.sw += fa.shoulderPad * (b.female ? 0.8 : 0.5);
    b.sw += fa.loose;
    // Taken after build, pads and looseness, so the hips widen along with the shoulders.
    b.hipw = b.sw * (b.female ? 0.92 : 0.8);
    b.belly = build == "stout" ? 6 : 0;
    // Age adds to the build: a stout man of 45 has 6 + 10 * 0.25 = 8.5. The part that comes from
    // age stops at 6, which a man reaches at 59 and a woman at 85.
    if (c.age > 35) b.belly += std::min(6.0, (c.age - 35) * (b.female ? 0.12 : 0.25));
    // Begins after 70 and stops at 8; at 80 it is 7.
    b.stoop = c.age > 70 ? std::min(8.0, (c.age - 70) * 0.7) : 0;
    b.headCy = -(b.H - b.hh / 2);
    b.skin = c.str("skin", "#f5cfa8");
    // Hair greys from about fifty and whitens past seventy.
    std::string hair = c.str("hairColor", "#3a2a1e");
    // The share of grey runs from 0 at 42 to 1 at 62, so at 52 the hair is halfway there.
    double grey = std::clamp((c.age - 42) / 20.0, 0.0, 1.0);
    // From 62 the given hair colour no longer shows at all. At 72 the target switches from grey to
    // near white in one step.
    b.hair = mix(hair, c.age >= 72 ? "#f1efea" : "#b9b6b0", grey);
    b.top = c.outfit("top", fa.tops, 1);
    // Copying the top when the decade is not layered is the signal that keeps torso from drawing
    // an inner layer; an "inner" trait has no effect in those years.
    b.top2 = fa.layered ? c.outfit("inner", {"#efe9df", "#d9dde3", "#f4efe6"}, 3) : b.top;
    b.bottom = c.outfit("bottom", fa.bottoms, 2);
    b.shoes = c.str("shoes", "#5a3a28");
    // Sex only decides the default. Any value of "lower" other than "skirt" is drawn as trousers.
    b.skirt = c.str("lower", b.female ? "skirt" : "trousers") == "skirt";
    b.jacket = c.str("jacket", "");
    // Checked here because torso branches on these names, and a misspelt one would otherwise be
    // drawn as a plain open jacket.
    if (!b.jacket.empty() && b.jacket != "vest" && b.jacket != "cardigan" && b.jacket != "blazer" &&
        b.jacket != "denim")
        throw std::runtime_error("person " + c.p.id + ": trait \"jacket\" must be vest, cardigan, blazer or denim");
    // Denim has its own blue; the other jackets take a darker tone of the top so that the two can
    // be told apart.
    b.jacketColor = c.str("jacketColor", b.jacket == "denim" ? "#4a6fa5" : shade(b.top));
    // A vest has no sleeves, so the arms keep the top's colour under it.
    b.sleeve = (b.jacket.empty() || b.jacket == "vest") ? b.top : b.jacketColor;
    // With a jacket of another colour the arms belong to the jacket, and the "sleeves" trait is
    // passed over.
    b.rolled = b.sleeve == b.top && c.str("sleeves", "long") == "rolled";
    return b;
}

// Returns only the attributes, to be placed inside a tag. Round joins and caps keep the many short
// curves from ending in sharp corners.
std::string stroke(double w = 2) {
    return format("stroke=\"%s\" stroke-width=\"%g\" stroke-linejoin=\"round\" stroke-linecap=\"round\"", INK, w);
}

// x and y are the top left corner and r rounds the corners. A stroke width of 0 or less leaves the
// stroke attributes out, which in SVG means no outline. ellipse and path follow the same
// convention.
void rect(Ctx& c, double x, double y, double w, double h, double r, const std::string& fill, double sw = 2) {
    // The temporary string from stroke() lives until the end of this whole expression, so its
    // c_str() is valid during the call. Storing that pointer in a variable first would leave it
    // dangling.
    c.out += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"%s\" %s/>", x, y, w,
                    h, r, fill.c_str(), sw > 0 ? stroke(sw).c_str() : "");
}
void ellipse(Ctx& c, double cx, double cy, double rx, double ry, const std::string& fill, double sw = 2) {
    c.out += format("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\" %s/>", cx, cy, rx, ry,
                    fill.c_str(), sw > 0 ? stroke(sw).c_str() : "");
}
// Passing "none" as fill draws an open line in the outline colour; the smile, closed eyes and jaw
// line are made that way.
void path(Ctx& c, const std::string& d, const std::string& fill, double sw = 2) {
    c.out += "<path d=\"" + d + "\" fill=\"" + fill + "\" " + (sw > 0 ? stroke(sw) : std::string()) + "/>";
}
// Here the colour belongs to the stroke itself, so a line has no outline of its own.
void line(Ctx& c, double x1, double y1, double x2, double y2, double w = 2, const std::string& col = INK) {
    c.out += format(
        "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"%g\" "
        "stroke-linecap=\"round\"/>",
        x1, y1, x2, y2, col.c_str(), w);
}

// A limb: a rounded bar from (x, y) of length len and width w, turned by deg (0 = straight down).
void limb(Ctx& c, double x, double y, double len, double w, double deg, const std::string& fill,
          const std::string& endFill, double endR) {
    // SVG turns positive angles clockwise on screen, so a hanging limb swings to the left: at 90
    // degrees its end lies at x - len. Callers rely on this sign to send arms inwards or outwards.
    c.out += format("<g transform=\"rotate(%.1f %.1f %.1f)\">", deg, x, y);
    // Starts half a width above the joint so that the rounded end is centred on (x, y). The joint
    // then stays put at any angle, and the bar still ends at exactly y + len.
    rect(c, x - w / 2, y - w / 2, w, len + w / 2, w / 2, fill);
    // Drawn inside the rotated group, so the hand follows the arm without any trigonometry. An
    // empty endFill means no hand.
    if (!endFill.empty()) ellipse(c, x, y + len, endR, endR * 0.9, endFill);
    c.out += "</g>";
}

// An arm from the shoulder (x, y): the sleeve, rolled up to the elbow when the look says so, and the hand.
void arm(Ctx& c, const Body& b, double x, double y, double len, double w, double deg, bool hand) {
    // The bare arm goes first at full length and 82% of the width, then the sleeve covers the top
    // 42% of it. The other way round, the skin would hide the sleeve.
    if (b.rolled) {
        limb(c, x, y, len, w * 0.82, deg, b.skin, hand ? b.skin : "", w * 0.5);
        limb(c, x, y, len * 0.42, w, deg, b.sleeve, "", 0);
    } else {
        limb(c, x, y, len, w, deg, b.sleeve, hand ? b.skin : "", w * 0.5);
    }
}

// Earrings below the ears ("earrings": hoop or pearl).
void earrings(Ctx& c, const Body& b, double cx, double cy, double turn) {
    std::string e = c.str("earrings", "");
    if (e.empty()) return;
    double rx = b.hw / 2, ry = b.hh / 2;
    for (int s : {-1, 1}) {
        // A head turned to the right hides its right ear, and head() leaves that ear out too, so
        // the earring must go with it.
        if (turn > 0 && s > 0) continue;
        // Measured from the ear's centre as head() places it, cy + ry * 0.1, plus 8 to hang below
        // its lower edge. Both places have to change together.
        double ex = cx + s * rx * 0.98, ey = cy + ry * 0.1 + 8;
        if (e == "hoop")
            c.out +=
                format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"none\" stroke=\"#c9a040\" stroke-width=\"2\"/>",
                       ex, ey + 2);
        else
            ellipse(c, ex, ey, 2.2, 2.2, "#f7f3ea", 1);
    }
}

// ---- head ----------------------------------------------------------------------------------------------------

void hairBack(Ctx& c, const Body& b, double cx, double cy, bool back) {
    // Drawn before ears and face, so the head covers the middle and only what sticks out past it
    // remains visible. Styles that are not named here, such as short, have nothing behind the
    // head.
    std::string style = c.str("hair", "short");
    double rx = b.hw / 2, ry = b.hh / 2;
    if (style == "long" || style == "wavy" || style == "perm") {
        // The strands reach cy + len - ry at the sides: 1.3 ry below the centre for long hair, 0.7
        // for wavy and perm.
        double len = style == "long" ? ry * 2.3 : ry * 1.7;
        double wide = style == "perm" ? rx * 1.35 : (style == "wavy" ? rx * 1.2 : rx * 1.08);
        if (c.year < 1990 && style != "long") wide *= 1.1;  // the eighties' big hair
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - wide, cy, cx,
                    cy - ry * 2.6, cx + wide, cy, cx + wide * 0.95, cy + len - ry, cx, cy + len - ry * 0.7,
                    cx - wide * 0.95, cy + len - ry),
             b.hair);
    } else if (style == "bob") {
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - rx * 1.12, cy, cx,
                    cy - ry * 2.4, cx + rx * 1.12, cy, cx + rx * 1.1, cy + ry * 0.75, cx, cy + ry * 0.95, cx - rx * 1.1,
                    cy + ry * 0.75),
             b.hair);
    } else if (style == "ponytail") {
        double side = back ? 0 : -rx * 0.9;
        ellipse(c, cx + side - rx * 0.2, cy + ry * 0.3, rx * 0.38, ry * 0.85, b.hair);
    } else if (style == "twintail") {
        ellipse(c, cx - rx * 1.15, cy + ry * 0.45, rx * 0.32, ry * 0.75, b.hair);
        ellipse(c, cx + rx * 1.15, cy + ry * 0.45, rx * 0.32, ry * 0.75, b.hair);
    } else if (style == "bun") {
        ellipse(c, cx, cy - ry * 1.0, rx * 0.45, ry * 0.36, b.hair);
    }
}

// Styles that replace the usual fringe draw their own shape and return early; everything else runs
// on to the common cap at the end.
void hairFrontShape(Ctx& c, const Body& b, double cx, double cy, double turn) {
    std::string style = c.str("hair", "short");
    double rx = b.hw / 2, ry = b.hh / 2;
    double k = turn * rx * 0.25;  // the parting moves with the face
    if (style == "bald") {
        // The remaining side hair is drawn twice: first a line of 5 in the outline colour, then
        // one of 3 in the hair colour, which leaves an outline of about 1 on each side. The two
        // passes must stay in this order.
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f", cx - rx * 1.02, cy + ry * 0.1, cx - rx * 1.05, cy - ry * 0.45,
                    cx - rx * 0.7, cy - ry * 0.55),
             "none", 5);
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f", cx + rx * 1.02, cy + ry * 0.1, cx + rx * 1.05, cy - ry * 0.45,
                    cx + rx * 0.7, cy - ry * 0.55),
             "none", 5);
        c.out += format("<path d=\"M%.1f %.1f Q%.1f %.1f %.1f %.1f\" stroke=\"%s\" stroke-width=\"3\" fill=\"none\"/>",
                        cx - rx * 1.0, cy + ry * 0.1, cx - rx * 1.04, cy - ry * 0.4, cx - rx * 0.72, cy - ry * 0.52,
                        b.hair.c_str());
        c.out += format("<path d=\"M%.1f %.1f Q%.1f %.1f %.1f %.1f\" stroke=\"%s\" stroke-width=\"3\" fill=\"none\"/>",
                        cx + rx * 1.0, cy + ry * 0.1, cx + rx * 1.04, cy - ry * 0.4, cx + rx * 0.72, cy - ry * 0.52,
                        b.hair.c_str());
        return;
    }
    // Slightly above the skull, so hair has some thickness over the crown.
    double top = cy - ry * 1.12;
    if (style == "spiky") {
        std::string d = format("M%.1f %.1f", cx - rx * 1.05, cy - ry * 0.05);
        // Walks over the crown from left to right in steps of 30 degrees, adding a base point and
        // a tip each time. The last step repeats its base point instead of a tip, so no spike
        // sticks out beyond the right side.
        for (int i = 0; i <= 6; ++i) {
            // Runs from pi down to 0; sine is subtracted from cy because y grows downwards. At i =
            // 3 the base is straight above the centre.
            double a = M_PI * (1 - i / 6.0);
            double sx = cx + std::cos(a) * rx * 1.05, sy = cy - std::sin(a) * ry * 1.05;
            // 0.26 radians is about half a step, so each tip stands midway between two bases.
            double px = cx + std::cos(a - 0.26) * rx * 1.45, py = cy - std::sin(a - 0.26) * ry * 1.4;
            d += format(" L%.1f %.1f L%.1f %.1f", sx, sy, i < 6 ? px : sx, i < 6 ? py : sy);
        }
        // Comes back along the forehead to the starting point; the curve's middle follows the
        // parting.
        d += format(" L%.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx + rx * 1.02, cy - ry * 0.1, cx + k, cy - ry * 0.55,
                    cx - rx * 1.05, cy - ry * 0.05);
        path(c, d, b.hair);
        return;
    }
    if (style == "buzz") {
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - rx * 1.02, cy - ry * 0.2, cx,
                    top - ry * 0.2, cx + rx * 1.02, cy - ry * 0.2, cx, cy - ry * 0.75, cx - rx * 1.02, cy - ry * 0.2),
             b.hair);
        return;
    }
    if (style == "slick") {
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - rx * 1.05,
                    cy - ry * 0.05, cx - rx, top, cx + k, top, cx + rx * 1.05, top + ry * 0.1, cx + rx * 1.05,
                    cy - ry * 0.1, cx + k + rx * 0.2, cy - ry * 0.7, cx - rx * 1.05, cy - ry * 0.05),
             b.hair);
        line(c, cx + k - rx * 0.1, top + ry * 0.25, cx + k + rx * 0.6, top + ry * 0.3, 1.5, light(b.hair));
        return;
    }
    if (style == "messy") {
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f "
                    "L%.1f "
                    "%.1f Z",
                    cx - rx * 1.1, cy, cx - rx * 1.1, top - ry * 0.1, cx, top - ry * 0.15, cx + rx * 1.15, top,
                    cx + rx * 1.1, cy, cx + rx * 0.6, cy - ry * 0.45, cx + rx * 0.3, cy - ry * 0.25, cx, cy - ry * 0.5,
                    cx - rx * 0.4, cy - ry * 0.3, cx - rx * 0.7, cy - ry * 0.5),
             b.hair);
        return;
    }
    // short (parted) and every long style: a cap of hair with bangs.
    if (style == "pompadour")  // the eighties' quiff: combed up high over the forehead, falling to one side
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - rx * 1.02, cy - ry * 0.2,
                    cx - rx * 1.05, top - ry * 0.55, cx + rx * 0.25 + k, top - ry * 0.42, cx + rx * 1.15,
                    top - ry * 0.3, cx + rx * 1.04, cy - ry * 0.2),
             b.hair);
    // A pompadour arrives here as well: its quiff is already painted, and the cap goes over its
    // lower part. Unknown style names also end up here and look like short hair.
    bool longish = style == "long" || style == "wavy" || style == "perm" || style == "bob" || style == "ponytail" ||
                   style == "twintail" || style == "bun";
    // How far above the centre the fringe ends, as a share of ry, so the larger value leaves more
    // forehead free.
    double bang = longish ? 0.45 : 0.35;
    double wide = (style == "perm" && c.year < 1995) ? 1.2 : 1.06;
    // The sides of the long styles come down to 0.2 ry below the centre to join the hair drawn
    // behind the head; short hair stops just above it.
    path(c,
         format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z",
                cx - rx * wide, cy + ry * (longish ? 0.2 : -0.05), cx - rx * wide, top, cx + k, top, cx + rx * wide,
                top, cx + rx * wide, cy + ry * (longish ? 0.2 : -0.05), cx + rx * 0.5 + k, cy - ry * bang - ry * 0.25,
                cx + k, cy - ry * bang, cx - rx * 0.6 + k, cy - ry * bang - ry * 0.1, cx - rx * wide,
                cy + ry * (longish ? 0.2 : -0.05)),
         b.hair);
}

// The front hair, and from the mid-forties the temples going grey first.
void hairFront(Ctx& c, const Body& b, double cx, double cy, double turn) {
    // The temples are painted on top of this hair, so the shape must come first.
    hairFrontShape(c, b, cx, cy, turn);
    std::string style = c.str("hair", "short");
    if (c.age < 44 || style == "bald" || style == "buzz") return;
    double rx = b.hw / 2, ry = b.hh / 2;
    // Starts from the hair colour already greyed for age and goes 70% further towards white, so
    // the temples stay ahead of the rest.
    std::string grey = mix(b.hair, "#f1efea", 0.7);
    for (int s : {-1, 1})
        if (!(turn > 0 && s > 0)) ellipse(c, cx + s * rx * 0.94, cy - ry * 0.12, rx * 0.17, ry * 0.3, grey, 0);
}

// turn is 0 for a face seen from the front and 1 for one turned right, which shifts the features
// by 0.22 of the half width, about 5.6 units on a man of normal build. Drawing runs from skin
// details outwards, so glasses end up over eyes and brows.
void face(Ctx& c, const Body& b, double cx, double cy, double turn, bool eyesClosed, bool mouthOpen) {
    double rx = b.hw / 2, ry = b.hh / 2;
    double fx = cx + turn * rx * 0.22;
    double ey = cy + ry * 0.08, sp = rx * 0.42;
    std::string eyes = c.str("eyes", "dot");
    for (int s : {-1, 1}) {
        double ex = fx + s * sp * (turn != 0 && s < 0 ? 0.8 : 1.0);
        // Closed eyes look the same for every "eyes" style, so a blink or a happy chew needs no
        // variant per style.
        if (eyesClosed) {
            path(c, format("M%.1f %.1f Q%.1f %.1f %.1f %.1f", ex - 3.5, ey, ex, ey + 3, ex + 3.5, ey), "none", 1.8);
        } else if (eyes == "round") {
            ellipse(c, ex, ey, 4.2, 4.8, "#ffffff", 1.5);
            ellipse(c, ex + turn, ey + 0.5, 2.4, 2.8, INK, 0);
        } else if (eyes == "narrow") {
            line(c, ex - 3.5, ey, ex + 3.5, ey, 2.2);
        } else if (eyes == "lashes") {
            ellipse(c, ex, ey, 2.8, 3.4, INK, 0);
            line(c, ex + s * 2.5, ey - 3, ex + s * 5, ey - 5, 1.5);
        } else {
            // The default, also used for unknown names: a dark dot with a small highlight to its
            // upper right.
            ellipse(c, ex, ey, 2.6, 3.1, INK, 0);
            ellipse(c, ex + 0.9, ey - 1.1, 0.9, 0.9, "#ffffff", 0);
        }
        std::string brows = c.str("brows", "thin");
        double bw = brows == "thick" ? 3.2 : 1.6;
        if (brows != "none") line(c, ex - 4, ey - 8 - (brows == "arched" ? 1 : 0), ex + 4, ey - 8.5, bw, shade(b.hair));
        // Small wrinkles at the outer corners of the eyes, in a tone mixed from the skin so that
        // they stay faint on any complexion.
        if (c.age >= 58) line(c, ex + s * 5, ey + 1, ex + s * 7, ey + 3, 1, mix(b.skin, INK, 0.4));
    }
    // Cheeks for the young and for the women.
    if (b.female || b.child)
        for (int s : {-1, 1}) ellipse(c, fx + s * sp * 1.25, ey + 7, 4, 2.4, "#f29a8f", 0);
    // The mouth's height; moustache, smile and open mouth are all placed from it and move
    // together.
    double my = cy + ry * 0.42;
    if (c.from("moustache"))
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z", fx - 7, my - 1, fx, my - 6, fx + 7,
                    my - 1, fx, my - 3, fx - 7, my - 1),
             shade(b.hair), 1.2);
    // An unfilled heavy line around the jaw, not a filled shape, so the chin and the mouth stay
    // visible.
    if (c.from("beard"))
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f", fx - rx * 0.85, cy + ry * 0.2, fx, cy + ry * 1.25,
                    fx + rx * 0.85, cy + ry * 0.2),
             "none", 4);
    if (mouthOpen)
        ellipse(c, fx, my + 2, 3, 2.5, "#b5524a", 1.2);
    else
        path(c, format("M%.1f %.1f Q%.1f %.1f %.1f %.1f", fx - 4, my + 1, fx, my + 4, fx + 4, my + 1), "none", 1.8);
    if (c.str("lips", "") != "")
        path(c, format("M%.1f %.1f Q%.1f %.1f %.1f %.1f", fx - 4, my + 1, fx, my + 4, fx + 4, my + 1), "none", 2.6);
    // Glasses may come with age ("glasses": a year).
    if (c.from("glasses")) {
        std::string g = c.str("glassesShape", "round");
        for (int s : {-1, 1}) {
            double ex = fx + s * sp;
            if (g == "square")
                c.out += format(
                    "<rect x=\"%.1f\" y=\"%.1f\" width=\"12\" height=\"9\" rx=\"2\" fill=\"#ffffff\" "
                    "fill-opacity=\"0.25\" %s/>",
                    ex - 6, ey - 4.5, stroke(1.6).c_str());
            else
                c.out += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"6\" fill=\"#ffffff\" fill-opacity=\"0.25\" %s/>",
                                ex, ey, stroke(1.6).c_str());
        }
        // The bridge starts 6 units from each lens centre, which is both the radius of the round
        // glasses and half the width of the square ones. Changing either lens size means changing
        // this too.
        line(c, fx - sp + 6, ey, fx + sp - 6, ey, 1.6);
    }
}

// Shares the "item" trait with bodyItems and heldItem: each draws the values it knows and passes
// over the rest, so a person has a single item and a new one needs a branch only where it is worn.
void hat(Ctx& c, const Body& b, double cx, double cy, double turn, bool back) {
    std::string item = c.str("item", "");
    std::string hatC = c.str("itemColor", "#c9553f");
    double rx = b.hw / 2, ry = b.hh / 2;
    double top = cy - ry * 1.1;
    if (item == "cap") {
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - rx * 1.05, cy - ry * 0.35, cx, top - ry * 0.55,
                    cx + rx * 1.05, cy - ry * 0.35),
             hatC);
        // The peak points forward, so it is left out from behind, and it shifts with the turn of
        // the face.
        if (!back) ellipse(c, cx + turn * rx * 0.4, cy - ry * 0.38, rx * 0.8, ry * 0.12, shade(hatC));
    } else if (item == "beret") {
        ellipse(c, cx + rx * 0.15, top + ry * 0.15, rx * 1.05, ry * 0.3, hatC);
        line(c, cx + rx * 0.15, top - ry * 0.15, cx + rx * 0.2, top - ry * 0.3, 2.5);
    } else if (item == "fedora") {
        // Brim, crown, then band: each covers the seam of the one before.
        ellipse(c, cx, cy - ry * 0.5, rx * 1.45, ry * 0.14, hatC);
        path(
            c,
            format("M%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Z", cx - rx * 0.8, cy - ry * 0.5,
                   cx - rx * 0.7, top - ry * 0.2, cx, top, cx + rx * 0.7, top - ry * 0.2, cx + rx * 0.8, cy - ry * 0.5),
            hatC);
        rect(c, cx - rx * 0.8, cy - ry * 0.72, rx * 1.6, ry * 0.16, 1, shade(hatC), 1.5);
    } else if (item == "hachimaki" || item == "headband") {
        rect(c, cx - rx * 1.02, cy - ry * 0.55, rx * 2.04, ry * 0.2, 3, hatC, 1.6);
        if (item == "hachimaki") ellipse(c, cx + rx * 1.05, cy - ry * 0.45, 4, 3, hatC, 1.5);
    } else if (item == "ribbon") {
        double bx = cx + rx * 0.6, by = top + ry * 0.25;
        path(c,
             format("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", bx, by, bx - 9, by - 6,
                    bx - 9, by + 6, bx, by, bx + 9, by - 6, bx + 9, by + 6),
             hatC, 1.5);
    } else if (item == "beanie") {
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - rx * 1.05, cy - ry * 0.3, cx, top - ry * 0.7,
                    cx + rx * 1.05, cy - ry * 0.3),
             hatC);
        rect(c, cx - rx * 1.08, cy - ry * 0.45, rx * 2.16, ry * 0.22, 3, shade(hatC), 1.6);
    } else if (item == "headphones") {
        path(c, format("M%.1f %.1f Q%.1f %.1f %.1f %.1f", cx - rx * 1.05, cy, cx, top - ry * 0.35, cx + rx * 1.05, cy),
             "none", 3.5);
        if (!back || true) {
            rect(c, cx - rx * 1.2, cy - ry * 0.2, 7, 14, 3, hatC, 1.5);
            rect(c, cx + rx * 1.2 - 7, cy - ry * 0.2, 7, 14, 3, hatC, 1.5);
        }
    }
}

// Layers the head from back to front: hair behind, ears, earrings, skull, face, front hair, hat.
// (cx, cy) is the centre of the skull, not the chin.
void head(Ctx& c, const Body& b, double cx, double cy, double turn, bool back, bool eyesClosed = false,
          bool mouthOpen = false) {
    double rx = b.hw / 2, ry = b.hh / 2;
    // From behind the order is reversed: long hair has to fall over the skull, so the back view
    // draws it further down instead.
    if (!back) hairBack(c, b, cx, cy, false);
    // ears
    for (int s : {-1, 1})
        if (!(turn > 0 && s > 0)) ellipse(c, cx + s * rx * 0.98, cy + ry * 0.1, 4, 6, b.skin, 1.6);
    earrings(c, b, cx, cy, turn);
    std::string shape = c.str("face", "oval");
    // The face shape changes only the skull. Ears, hair and hats keep using rx and ry, so these
    // factors must stay close to 1 or gaps would open at the sides.
    double rxx = shape == "round" ? rx * 1.02 : (shape == "long" ? rx * 0.9 : rx);
    double ryy = shape == "long" ? ry * 1.05 : (shape == "round" ? ry * 0.95 : ry);
    if (shape == "square")
        rect(c, cx - rxx, cy - ryy, rxx * 2, ryy * 2, rxx * 0.6, b.skin);
    else
        ellipse(c, cx, cy, rxx, ryy, b.skin);
    if (back) {
        // The back of the head: hair all over, the long styles hanging down.
        std::string style = c.str("hair", "short");
        if (style == "bald") {
            path(c,
                 format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - rx, cy, cx, cy + ry * 1.2,
                        cx + rx, cy, cx, cy + ry * 0.5, cx - rx, cy),
                 b.hair, 1.5);
        } else {
            // Sets the lower edge at cy + len - ry * 0.2, so short hair covers the back of the
            // head to 0.6 ry below the centre and long hair to 2 ry.
            double len = (style == "long")
                             ? ry * 2.2
                             : (style == "wavy" || style == "perm" ? ry * 1.7 : (style == "bob" ? ry * 1.2 : ry * 0.8));
            double wide = style == "perm" ? 1.3 : (style == "wavy" ? 1.15 : 1.04);
            path(c,
                 format("M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z", cx - rx * wide, cy, cx,
                        cy - ry * 2.5, cx + rx * wide, cy, cx + rx * wide * 0.95, cy + len - ry * 0.2, cx,
                        cy + len + ry * 0.1, cx - rx * wide * 0.95, cy + len - ry * 0.2),
                 b.hair);
            if (style == "ponytail") ellipse(c, cx, cy + ry * 0.9, rx * 0.35, ry * 0.8, b.hair);
            if (style == "twintail") {
                ellipse(c, cx - rx * 1.15, cy + ry * 0.5, rx * 0.32, ry * 0.75, b.hair);
                ellipse(c, cx + rx * 1.15, cy + ry * 0.5, rx * 0.32, ry * 0.75, b.hair);
            }
            if (style == "bun") ellipse(c, cx, cy - ry * 0.6, rx * 0.45, ry * 0.38, b.hair);
        }
        // The hat is given no turn here, and the return keeps the face and fringe off the back of
        // the head.
        hat(c, b, cx, cy, 0, true);
        return;
    }
    face(c, b, cx, cy, turn, eyesClosed, mouthOpen);
    hairFront(c, b, cx, cy, turn);
    hat(c, b, cx, cy, turn, false);
}

// ---- body ----------------------------------------------------------------------------------------------------

// The torso from the neck (x, neckY) down to the hips (hipY), front or back: the top (plain or striped), its
// collar, and the look's jacket over it (a vest buttoned down the middle; a cardigan, a blazer with lapels or a
// denim jacket with chest pockets, open over the top).
void torso(Ctx& c, const Body& b, double x, double neckY, double hipY, bool back) {
    // hipY must lie below neckY, that is, be the larger number, so that h is positive; pockets,
    // stripes and buttons are placed as shares of it.
    double sw = b.sw, hw = b.hipw, bel = b.belly, h = hipY - neckY;
    // One shape serves both the top and the jacket seen from behind, so the jacket covers the top
    // exactly, belly included.
    auto outline = [&](const std::string& fill) {
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f "
                    "Q%.1f %.1f %.1f %.1f Z",
                    x - 6, neckY, x - sw, neckY, x - sw, neckY + 8, x - hw - bel * 0.6, hipY - 6, x - hw - bel * 0.3,
                    hipY, x, hipY + 1, x + hw + bel * 0.3, hipY, x + hw + bel * 0.6, hipY - 6, x + sw, neckY + 8,
                    x + sw, neckY, x + 6, neckY),
             fill);
    };
    outline(b.top);
    if (c.str("pattern", "") == "stripes")
        for (int i = 1; i <= 4; ++i) {
            // The half width follows the body from shoulders to hips, less 2.5 to keep the round
            // line ends inside the outline. With shoulders 24 and hips 19.2 the first stripe, at t
            // = 0.2, reaches 23.04 - 2.5 = 20.54 to each side.
            double t = i / 5.0, half = lerp(sw, hw + bel * 0.5, t) - 2.5;
            line(c, x - half, neckY + h * t, x + half, neckY + h * t, 2.6, shade(b.top));
        }
    if (back) {
        // Collars, openings and buttons belong to the front, so from behind a jacket is a single
        // closed shape over the top and its stripes.
        if (!b.jacket.empty()) outline(b.jacketColor);
        return;
    }
    if (b.top2 != b.top)  // layers: an inner top showing at the collar and the front
        path(c, format("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - 7, neckY + 1, x + 7, neckY + 1, x, neckY + h * 0.55),
             b.top2, 1.5);
    else
        path(c, format("M%.1f %.1f L%.1f %.1f L%.1f %.1f", x - 6, neckY + 1, x, neckY + 8, x + 6, neckY + 1), "none",
             1.5);
    if (c.str("collar", "") == "shirt")
        for (int s : {-1, 1})
            path(c,
                 format("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x + s * 7, neckY - 1, x + s * 1, neckY + 8, x + s * 11,
                        neckY + 6),
                 c.str("collarColor", "#fbf8f2"), 1.5);
    if (b.jacket.empty()) return;
    const bool open = b.jacket != "vest";
    // Shoulders of 24 leave 6.7 on each side; on narrow figures the minimum of 4 keeps the opening
    // visible. A vest has only 1, so its edges all but meet.
    const double gap = open ? std::max(4.0, sw * 0.28) : 1.0;  // half the opening at the hem
    const double vY = neckY + h * (open ? 0.5 : 0.38);         // where the front edges meet the opening
    // s mirrors one panel to both sides of x. An open jacket hangs 2 units lower at the hem than a
    // vest does.
    for (int s : {-1, 1})
        path(c,
             format("M%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x + s * 6, neckY,
                    x + s * sw, neckY, x + s * sw, neckY + 8, x + s * (hw + bel * 0.6), hipY - 4,
                    x + s * (hw + bel * 0.3), hipY + (open ? 3 : 1), x + s * gap, hipY + (open ? 3 : 1), x + s * gap,
                    vY),
             b.jacketColor);
    if (b.jacket == "blazer" || b.jacket == "denim")  // lapels or a collar turned down
        for (int s : {-1, 1})
            path(c,
                 format("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x + s * 6, neckY, x + s * sw * 0.62, neckY + h * 0.2,
                        x + s * gap, vY),
                 shade(b.jacketColor), 1.5);
    if (b.jacket == "denim")
        for (int s : {-1, 1}) rect(c, x + s * sw * 0.55 - 4, neckY + h * 0.3, 8, 6, 1, light(b.jacketColor), 1.3);
    // Three buttons at 20%, 48% and 76% of the way from the meeting point to the hem. A vest has
    // them in the middle, a cardigan on the left panel beside the opening.
    if (b.jacket == "vest" || b.jacket == "cardigan")
        for (int i = 0; i < 3; ++i)
            ellipse(c, x + (open ? -gap - 2.5 : 0), vY + (hipY - vY) * (0.2 + i * 0.28), 1.6, 1.6, "#f7f3ea", 1);
}

// hipY and footY are separate so that the hips can bob while the feet stay on the floor: the legs
// take up the difference in length.
void lowerBody(Ctx& c, const Body& b, double x, double hipY, double footY, double legSwing, double kneeLift) {
    double lw = b.sw * 0.5;
    double len = footY - hipY;
    for (int s : {-1, 1}) {
        // The legs turn by opposite angles, which makes the stride; 0 leaves both hanging
        // straight.
        double ang = s * legSwing;
        // Only the right leg is shortened, which lifts that foot off the floor in a walk.
        double l = len - (s > 0 ? kneeLift : 0);
        std::string col = b.skirt ? b.skin : b.bottom;
        // Stops 4 short of the full length to leave room for the shoe. Bare legs under a skirt are
        // also thinner than trouser legs.
        limb(c, x + s * lw * 0.55, hipY, l - 4, b.skirt ? lw * 0.6 : lw, ang, col, "", 0);
        // The shoe turns about the same hip point as its leg, so it stays at the leg's end; both
        // pivots must be kept equal.
        c.out += format("<g transform=\"rotate(%.1f %.1f %.1f)\">", ang, x + s * lw * 0.55, hipY);
        ellipse(c, x + s * lw * 0.55 + 3, hipY + l - 2, lw * 0.62, 4, b.shoes, 1.6);
        c.out += "</g>";
    }
    // Comes after the legs so that it hides their tops; the hem falls at about 45% of the leg
    // length.
    if (b.skirt)
        path(c,
             format("M%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Z", x - b.hipw, hipY - 4, x - b.hipw - 7,
                    hipY + len * 0.45, x, hipY + len * 0.5, x + b.hipw + 7, hipY + len * 0.45, x + b.hipw, hipY - 4),
             b.bottom);
}

// Items worn on the body (front view unless back).
void bodyItems(Ctx& c, const Body& b, double x, double neckY, double hipY, bool back, bool before) {
    std::string item = c.str("item", "");
    std::string col = c.str("itemColor", "#c9553f");
    if (item == "apron" && !back && before) return;
    if (item == "apron" && !back) {
        // Reaches 26 units below the hips, so the legs and the torso must already have been drawn
        // for the apron to cover them.
        std::string ac = c.str("apronColor", "#6b4226");
        path(c,
             format("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - b.sw * 0.62, neckY + (hipY - neckY) * 0.35,
                    x + b.sw * 0.62, neckY + (hipY - neckY) * 0.35, x + b.hipw + 2, hipY + 26, x - b.hipw - 2,
                    hipY + 26),
             ac);
        rect(c, x - 6, neckY + (hipY - neckY) * 0.5, 12, 8, 2, light(ac), 1.2);
        line(c, x - b.sw * 0.55, neckY + (hipY - neckY) * 0.35, x - 5, neckY + 2, 2, ac);
        line(c, x + b.sw * 0.55, neckY + (hipY - neckY) * 0.35, x + 5, neckY + 2, 2, ac);
    } else if (item == "apron" && back) {
        line(c, x - b.sw * 0.9, neckY + (hipY - neckY) * 0.6, x + b.sw * 0.9, neckY + (hipY - neckY) * 0.6, 3,
             c.str("apronColor", "#6b4226"));
        path(c,
             format("M%.1f %.1f l-6 8 l8 -3 Z M%.1f %.1f l6 8 l-8 -3 Z", x, neckY + (hipY - neckY) * 0.6, x,
                    neckY + (hipY - neckY) * 0.6),
             c.str("apronColor", "#6b4226"), 1.2);
    } else if (item == "tie" && !back) {
        path(c,
             format("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - 3, neckY + 2, x + 3, neckY + 2,
                    x + 4.5, neckY + (hipY - neckY) * 0.65, x, neckY + (hipY - neckY) * 0.75, x - 4.5,
                    neckY + (hipY - neckY) * 0.65),
             col, 1.5);
    } else if (item == "scarf") {
        rect(c, x - b.sw * 0.7, neckY - 3, b.sw * 1.4, 9, 4, col, 1.6);
        // The loose end changes sides between the two views, since a body seen from behind is
        // mirrored.
        rect(c, x + (back ? -b.sw * 0.4 : b.sw * 0.15), neckY + 3, 8, (hipY - neckY) * 0.45, 3, shade(col), 1.6);
    } else if (item == "camera" && !back) {
        line(c, x - b.sw * 0.6, neckY + 2, x - 8, neckY + (hipY - neckY) * 0.55, 1.8);
        line(c, x + b.sw * 0.6, neckY + 2, x + 8, neckY + (hipY - neckY) * 0.55, 1.8);
        rect(c, x - 10, neckY + (hipY - neckY) * 0.5, 20, 13, 2, "#3b3f46", 1.6);
        ellipse(c, x, neckY + (hipY - neckY) * 0.5 + 6.5, 4, 4, "#9ab4c8", 1.2);
    } else if (item == "necklace" && !back) {
        path(c, format("M%.1f %.1f Q%.1f %.1f %.1f %.1f", x - 7, neckY + 1, x, neckY + 12, x + 7, neckY + 1), "none",
             0);
        // The beads follow a parabola: the middle one hangs at neckY + 10.95 and the outer two at
        // neckY + 6.
        for (int i = -3; i <= 3; ++i) ellipse(c, x + i * 2.2, neckY + 6 + (9 - i * i) * 0.55, 1.6, 1.6, "#f7f3ea", 0.8);
    } else if (item == "guitar") {
        // A guitar case on the back: seen over the shoulder from the front, whole from behind.
        if (back)
            path(c,
                 format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z", x - 6, neckY - 20, x - 22, hipY + 5,
                        x, hipY + 12, x + 22, hipY + 5, x + 6, neckY - 20),
                 "#2e3440");
        else
            rect(c, x + b.sw * 0.4, neckY - 26, 9, 30, 3, "#2e3440", 1.6);
    } else if (item == "randoseru" || item == "backpack") {
        // Reads "itemColor" again because each of the two bags has a default of its own instead of
        // the one used above.
        std::string bc = item == "randoseru" ? c.str("itemColor", "#c0392b") : c.str("itemColor", "#5f6b66");
        if (back)
            rect(c, x - b.sw * 0.75, neckY + 4, b.sw * 1.5, (hipY - neckY) * 0.7, 6, bc);
        else
            for (int s : {-1, 1})
                line(c, x + s * b.sw * 0.55, neckY + 2, x + s * b.sw * 0.6, neckY + (hipY - neckY) * 0.6, 3.5, bc);
    } else if (item == "sailor" && !back) {
        path(c,
             format("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - b.sw * 0.9, neckY, x + b.sw * 0.9, neckY,
                    x + 4, neckY + 16, x - 4, neckY + 16),
             "#27407a", 1.5);
        path(c, format("M%.1f %.1f l-6 6 l6 4 l6 -4 Z", x, neckY + 14), "#c0392b", 1.2);
    }
    if (c.from("bowtie") && !back)  // a bow tie at the collar, worn with any item
        path(c,
             format("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x, neckY + 4, x - 8, neckY,
                    x - 8, neckY + 8, x, neckY + 4, x + 8, neckY, x + 8, neckY + 8),
             c.str("bowtieColor", "#8e2f3c"), 1.5);
    // Separate from the chain above, so a bag in "held" can be carried together with any other
    // item.
    if (c.str("held", "") == "bag" || item == "bag" || item == "handbag") {
        std::string bc = c.str("bagColor", item == "handbag" ? "#8e2f3c" : "#8b5a3c");
        line(c, x - b.sw * 0.7, neckY + 3, x + b.hipw + 4, hipY - 6, 2, bc);
        rect(c, x + b.hipw - 2, hipY - 10, 16, 13, 3, bc, 1.6);
    }
    if (c.year >= 2010 && item == "tote") { rect(c, x - b.hipw - 14, hipY - 8, 16, 18, 2, "#e8dcc4", 1.6); }
}

// What a hand holds, at (hx, hy).
void heldItem(Ctx& c, double hx, double hy) {
    // At most one thing is drawn. Someone without an item still holds a phone from 2003 on if the
    // hash of the id is divisible by 3, roughly one person in three and the same people each time;
    // from 2010 the phone is taller and darker.
    std::string item = c.str("item", "");
    if (item == "sketchbook")
        rect(c, hx - 2, hy - 16, 14, 19, 1.5, "#f1e4c6", 1.6);
    else if (item == "phone" || (item == "" && c.year >= 2003 && (hashOf(c.p.id) % 3 == 0)))
        rect(c, hx - 3, hy - 9, 7, c.year >= 2010 ? 12 : 9, 1.5, c.year >= 2010 ? "#2f3338" : "#9aa0a6", 1.4);
    else if (item == "cane")
        line(c, hx + 2, hy - 4, hx + 6, hy + 40, 3, "#6b4226");
    else if (item == "flower") {
        line(c, hx, hy, hx + 2, hy - 18, 1.8, "#4f7d4a");
        // Five petals around the top of the stem, 1.256 radians apart, which is a fifth of a turn.
        for (int i = 0; i < 5; ++i)
            ellipse(c, hx + 2 + 4 * std::cos(i * 1.256), hy - 20 + 4 * std::sin(i * 1.256), 2.6, 2.6, "#f29ab0", 1);
    } else if (item == "book")
        rect(c, hx - 2, hy - 12, 11, 14, 1, "#3f6b8f", 1.5);
    else if (item == "tote")
        rect(c, hx - 8, hy, 16, 18, 2, "#e8dcc4", 1.6);
    else if (item == "briefcase")
        rect(c, hx - 9, hy, 20, 14, 2, "#4a3428", 1.6);
}

// Arms at the sides (front view): left and right angle in degrees (0 hangs down; positive swings to the front).
void arms(Ctx& c, const Body& b, double x, double shoulderY, double la, double ra, bool holdRight = true) {
    // The minimum of 8 keeps children's arms from getting too thin. The pose code below repeats
    // this formula where it places arms itself.
    double len = b.torso * 0.92, w = std::max(8.0, b.sw * 0.42);
    arm(c, b, x - b.sw + w * 0.3, shoulderY + 3, len, w, la, true);
    // The right angle is negated so that equal positive values move both hands away from the body
    // and negative ones bring them together in front.
    arm(c, b, x + b.sw - w * 0.3, shoulderY + 3, len, w, -ra, true);
    if (holdRight) {
        // Repeats in numbers the turn that limb leaves to SVG, because the held item is drawn
        // outside the rotated group. At ra = 0 the hand is straight below the shoulder; at 90 it
        // would be len to the right.
        double a = ra * M_PI / 180;
        heldItem(c, x + b.sw - w * 0.3 + std::sin(a) * len, shoulderY + 3 + std::cos(a) * len);
    }
}

void baby(Ctx& c, const Body& b) {
    std::string blanket = c.str("blanket", "#f4c6d0");
    ellipse(c, 0, -22, 22, 20, blanket);
    path(c, "M-16 -30 Q0 -14 16 -30", "none", 1.6);
    // A copy with a fixed head size, since the one worked out from height would be too small for
    // the bundle. Hair, face and hat all measure themselves by hh and hw, so they follow without
    // further changes.
    Body hb = b;
    hb.hh = 30;
    hb.hw = 30;
    head(c, hb, 0, -48, 0, false);
}

}  // namespace

nlohmann::json lookOf(const Person& p, int year) {
    // Works on a copy; the person's own traits stay as they were loaded.
    nlohmann::json look = p.traits;
    if (!look.is_object()) throw std::runtime_error("person " + p.id + ": the trait row must be an object");
    if (!look.contains("decades")) return look;
    // Copied out before the erase, since the pointers collected below point into this copy and
    // need it to stay unchanged until the end. The erase keeps "decades" itself out of the look
    // that is returned.
    nlohmann::json table = look["decades"];
    look.erase("decades");
    if (!table.is_object())
        throw std::runtime_error("person " + p.id + ": trait \"decades\" must be an object of years");
    std::vector<std::pair<int, const nlohmann::json*>> rows;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string& k = it.key();
        // Exactly four digits, so std::stoi below can neither fail nor overflow, and a key such as
        // "1990s" is reported instead of being read as 1990.
        if (k.size() != 4 || !std::all_of(k.begin(), k.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            throw std::runtime_error("person " + p.id + ": \"decades\": \"" + k + "\" is not a year");
        // Rows cannot be nested: a "decades" inside a row would be copied into the look without
        // being resolved.
        if (!it.value().is_object() || it.value().contains("decades"))
            throw std::runtime_error("person " + p.id + ": \"decades\": \"" + k + "\" must be an object of traits");
        rows.push_back({std::stoi(k), &it.value()});
    }
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Applies every row up to the year, oldest first, so later rows win and traits they do not
    // mention carry on. With hair "perm" in 1985 and "bob" in 1995, the year 1990 shows the perm,
    // 2000 the bob and 1980 the base row. A null does not remove a trait; it is copied, and str
    // then throws on it.
    for (auto& [from, row] : rows)
        if (from <= year)
            for (auto it = row->begin(); it != row->end(); ++it) look[it.key()] = it.value();
    return look;
}

// How many frames each pose has, counted from 0. These must agree with the frame tests and the
// four-entry tables in characterSvg.
int poseFrames(Pose p) {
    switch (p) {
        case Pose::Walk: return 4;
        case Pose::SeatBefore: return 2;
        case Pose::SeatInside: return 3;
        case Pose::Cook: return 4;
        case Pose::Standby: return 2;
        case Pose::Stand: return 1;
    }
    // Reached only by a value outside the enum. With no default in the switch, compilers can warn
    // when a new pose is missing.
    return 1;
}

const char* poseName(Pose p) {
    switch (p) {
        case Pose::Walk: return "walk";
        case Pose::SeatBefore: return "seat_before";
        case Pose::SeatInside: return "seat_inside";
        case Pose::Cook: return "cook";
        case Pose::Standby: return "standby";
        case Pose::Stand: return "stand";
    }
    return "stand";
}

// Compares with poseName, so the names are spelt in one place only. A new pose must also be added
// to this list or it cannot be parsed. On failure out is left untouched.
bool parsePose(const std::string& s, Pose& out) {
    for (Pose p : {Pose::Stand, Pose::Walk, Pose::SeatBefore, Pose::SeatInside, Pose::Cook, Pose::Standby})
        if (s == poseName(p)) {
            out = p;
            return true;
        }
    return false;
}

std::string lineArt(const std::string& svg) {
    // Static, so the patterns are compiled once. Only six-digit hex colours match: "none" stays,
    // and so do attributes such as fill-opacity and stroke-width.
    static const std::regex fill("fill=\"#[0-9a-fA-F]{6}\""), stroke("stroke=\"#[0-9a-fA-F]{6}\"");
    // Shapes that have a fill but no stroke become plain white patches, while coloured lines all
    // turn into ink.
    return std::regex_replace(std::regex_replace(svg, fill, "fill=\"#ffffff\""), stroke,
                              std::string("stroke=\"") + INK + "\"");
}

std::string characterSvg(const Person& p, int year, Pose pose, int frame, double scale) {
    // The braces fill Ctx by position, so they must follow its field order. A year before the
    // birth gives age 0 and so a baby. lookOf may throw here, before anything is drawn.
    Ctx c{p, year, std::max(0, year - p.born), pose, frame, lookOf(p, year), {}};
    Body b = bodyOf(c);
    c.out.reserve(16384);
    // Tested before the pose, so a baby looks the same in every pose and frame.
    if (b.baby) {
        baby(c, b);
    } else if (pose == Pose::Walk) {
        // A three-quarter view facing right; the floor mirrors it for walking left.
        const double swing[4] = {18, 0, -18, 0};
        // Frames 1 and 3, when the legs pass each other, raise the body by 2; negative is up.
        double bob = (frame % 2) ? -2 : 0;
        double hipY = -b.legLen + bob;
        double neckY = hipY - b.torso;
        double armA = swing[frame % 4] * 0.8;
        // A guitar case is drawn twice when walking: whole and behind the body here, then the part
        // seen over the shoulder after the torso.
        if (c.str("item", "") == "guitar") bodyItems(c, b, 0, neckY, hipY, true, false);
        lowerBody(c, b, 0, hipY, 0, swing[frame % 4], (frame % 2) ? 5 : 0);
        torso(c, b, 0, neckY, hipY, false);
        bodyItems(c, b, 0, neckY, hipY, false, false);
        arms(c, b, 0, neckY, armA, -armA);
        line(c, 0, neckY - 1, 0, neckY - 4, std::max(6.0, b.sw * 0.4), b.skin);
        // The centre is placed so that the chin laps 3 units over the neck and leaves no gap. A
        // stoop of 7 moves the head 7 forward and 2.1 down; the poses seen straight on use only
        // the downward part.
        head(c, b, b.stoop, neckY - b.hh / 2 + 3 + b.stoop * 0.3, 1, false);
    } else if (pose == Pose::SeatBefore) {
        // Seen from behind on a stool: the back, the head, the calves below the seat; eating lifts an elbow.
        double seatH = b.legLen * 0.62;
        double hipY = -seatH;
        double neckY = hipY - b.torso;
        // The calves come first, so the skirt and the torso cover their upper ends.
        for (int s : {-1, 1})
            rect(c, s * b.sw * 0.42 - b.sw * 0.22, hipY + 2, b.sw * 0.44, seatH - 4, 4, b.skirt ? b.skin : b.bottom);
        for (int s : {-1, 1}) ellipse(c, s * b.sw * 0.42, -3, b.sw * 0.3, 3.5, b.shoes, 1.5);
        if (b.skirt) rect(c, -b.hipw - 4, hipY - 6, (b.hipw + 4) * 2, 14, 5, b.bottom);
        torso(c, b, 0, neckY, hipY + 4, true);
        bodyItems(c, b, 0, neckY, hipY + 4, true, true);
        double w = std::max(8.0, b.sw * 0.42);
        arm(c, b, -b.sw + w * 0.3, neckY + 3, b.torso * 0.8, w, 12, false);
        // At -120 degrees the right arm points outwards and above the shoulder; drawn shorter, it
        // reads as a raised elbow. In the other frames both arms hang slightly away from the body.
        if (frame == 1)
            arm(c, b, b.sw - w * 0.3, neckY + 3, b.torso * 0.55, w, -120, true);
        else
            arm(c, b, b.sw - w * 0.3, neckY + 3, b.torso * 0.8, w, -12, false);
        head(c, b, 0, neckY - b.hh / 2 + 3 + b.stoop * 0.3, 0, true);
    } else if (pose == Pose::SeatInside) {
        // Facing the room from behind a table; eating: the fork to the mouth, then a happy chew.
        double seatH = b.legLen * 0.62;
        double hipY = -seatH;
        double neckY = hipY - b.torso;
        for (int s : {-1, 1})
            rect(c, s * b.sw * 0.45 - b.sw * 0.24, hipY, b.sw * 0.48, seatH - 3, 4, b.skirt ? b.skin : b.bottom);
        rect(c, -b.hipw - 3, hipY - 5, (b.hipw + 3) * 2, 12, 5, b.bottom);
        torso(c, b, 0, neckY, hipY + 3, false);
        bodyItems(c, b, 0, neckY, hipY + 3, false, false);
        double w = std::max(8.0, b.sw * 0.42);
        double headY = neckY - b.hh / 2 + 3 + b.stoop * 0.3;
        // The left arm turns inwards by 28 degrees, towards the table, and stays there in every
        // frame; only the right arm moves.
        arm(c, b, -b.sw + w * 0.3, neckY + 3, b.torso * 0.85, w, -28, true);
        if (frame == 1) {
            arm(c, b, b.sw - w * 0.3, neckY + 3, b.torso * 0.5, w, 155, true);
            line(c, b.sw * 0.45, headY + b.hh * 0.3, b.sw * 0.15, headY + b.hh * 0.15, 2.2, "#b8bcc2");
        } else {
            arm(c, b, b.sw - w * 0.3, neckY + 3, b.torso * 0.85, w, 28, true);
        }
        // Frame 1 opens the mouth and frame 2 closes the eyes for the chew; frame 0 is the neutral
        // face.
        head(c, b, 0, headY, 0, false, frame == 2, frame == 1);
    } else if (pose == Pose::Cook) {
        // Behind the counter, busy with a pan: it rises and falls, and what is in it jumps.
        double hipY = -b.legLen;
        double neckY = hipY - b.torso;
        lowerBody(c, b, 0, hipY, 0, 0, 0);
        torso(c, b, 0, neckY, hipY, false);
        bodyItems(c, b, 0, neckY, hipY, false, false);
        // Pan offset per frame, with negative upwards: it is highest in frame 1 and lowest in
        // frame 3.
        const double lift[4] = {0, -6, -2, 3};
        double py = neckY + b.torso * 0.55 + lift[frame % 4];
        double w = std::max(8.0, b.sw * 0.42);
        arm(c, b, -b.sw + w * 0.3, neckY + 3, b.torso * 0.6, w, -60, true);
        // The arm follows the pan at two degrees per unit: 40 at rest, 52 when it is highest and
        // 34 when it is lowest.
        arm(c, b, b.sw - w * 0.3, neckY + 3, b.torso * 0.75, w, 40 - lift[frame % 4] * 2, true);
        rect(c, -b.sw - 32, py - 2, 22, 4, 2, "#3b3f46", 1.2);
        path(c,
             format("M%.1f %.1f Q%.1f %.1f %.1f %.1f Z", -b.sw - 10, py - 3, -b.sw + 12, py + 12, -b.sw + 34, py - 3),
             "#3b3f46");
        // The food is in the air only on odd frames. The first piece adds the lift again on top of
        // the pan's own, so it flies clear when the pan goes up.
        if (frame % 2 == 1) {
            ellipse(c, -b.sw + 8, py - 10 + lift[frame % 4], 3, 2.5, "#e8743b", 1);
            ellipse(c, -b.sw + 18, py - 14, 2.5, 2, "#6aa84f", 1);
        }
        // The steam shifts sideways by 4 units on odd frames, so it sways as the frames alternate.
        c.out += format(
            "<path d=\"M%.1f %.1f q-4 -8 0 -14 q4 -6 0 -12\" stroke=\"#ffffff\" stroke-opacity=\"0.8\" "
            "stroke-width=\"3\" fill=\"none\"/>",
            -b.sw + 12 + (frame % 2) * 4, py - 16);
        head(c, b, 0, neckY - b.hh / 2 + 3 + b.stoop * 0.3, 0, false, false, frame == 2);
    } else {
        // Standing: arms at the sides (stand) or hands together in front (standby), a blink on frame 2.
        double hipY = -b.legLen;
        double neckY = hipY - b.torso;
        lowerBody(c, b, 0, hipY, 0, 0, 0);
        torso(c, b, 0, neckY, hipY, false);
        bodyItems(c, b, 0, neckY, hipY, false, false);
        // Negative angles bring both hands in front of the body, and the last argument leaves them
        // empty.
        if (pose == Pose::Standby)
            arms(c, b, 0, neckY, -22, -22, false);
        else
            arms(c, b, 0, neckY, 6, 6);
        line(c, 0, neckY - 1, 0, neckY - 4, std::max(6.0, b.sw * 0.4), b.skin);
        // Frames count from 0, so the blink falls on the second of the two standby frames; a
        // standing figure does not blink.
        head(c, b, 0, neckY - b.hh / 2 + 3 + b.stoop * 0.3, 0, false, pose == Pose::Standby && frame == 1, false);
    }
    // Only width and height are scaled while the viewBox stays the same, so scale changes the size
    // in pixels and none of the coordinates above. The translation moves the point between the
    // feet to ORIGIN_X, ORIGIN_Y. The casts are needed because std::lround returns long while %d
    // expects int.
    return format(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">"
               "<g transform=\"translate(%d %d)\">",
               int(std::lround(FIG_W * scale)), int(std::lround(FIG_H * scale)), FIG_W, FIG_H, ORIGIN_X, ORIGIN_Y) +
           c.out + "</g></svg>";
}

}  // namespace artgen
