/*
 * Turns a menu row into an SVG picture of a dish, and can paste that picture as pixels onto a
 * rounded balloon panel. dishSvg looks up the row's "kind" in a table of drawing functions and
 * hands the chosen one a D, which carries the row to read and the SVG text built so far. The
 * drawing functions append to that text through small shape helpers and through larger helpers for
 * vessels and foods. SVG paints in the order of the text, so the order of calls alone decides what
 * lies in front. dishInBalloon runs dishSvg at the balloon's scale, rasterises the result and
 * blends it over the panel.
 */
#include "dish.h"
#include "svg.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

constexpr const char* INK = "#4a3428";

// The state of one drawing, passed by reference through the helpers. It refers to the caller's row
// without copying it, so a D must not outlive that row; dishSvg keeps it as a local for the length
// of one call.
struct D {
    int no;
    const nlohmann::json& row;
    std::string out;
    // An absent key gives the default, but a key that is present with another type, null included,
    // throws with the dish number and the key. The contains test has to come first, because
    // operator[] on a const json object may not be asked for a missing key.
    std::string col(const char* key, const std::string& def) const {
        if (!row.contains(key)) return def;
        if (!row[key].is_string())
            throw std::runtime_error("dish " + std::to_string(no) + ": field \"" + key + "\" must be a colour string");
        return row[key].get<std::string>();
    }
    // The default is chosen by the calling kind, so a row without "variant" gets a different look
    // per kind: "napolitan" for spaghetti, "curry" for riceplate. A value that isn't a string
    // raises the json library's own type error instead of the message col builds.
    std::string var(const std::string& def) const { return row.value("variant", def); }
    uint32_t rnd = 0;
    double r01() {  // a fixed sequence per dish, so each picture is the same on every build
        rnd = rnd * 1103515245u + 12345u;
        return double((rnd >> 8) & 0xFFFF) / 65535.0;
    }
};

// The outline attributes shared by the filled shapes. Round joins and caps keep the corners of the
// small paths soft, and %g writes 2 as "2" and 1.2 as "1.2".
std::string st(double w = 2) {
    return format("stroke=\"%s\" stroke-width=\"%g\" stroke-linejoin=\"round\" stroke-linecap=\"round\"", INK, w);
}
// Ellipse by centre and radii. A width of 0 leaves the stroke attributes out, and SVG then draws
// no line; use it for patches that should blend into what is under them.
void E(D& d, double cx, double cy, double rx, double ry, const std::string& fill, double w = 2) {
    // The string from st is a temporary that lives until the end of this whole statement, so its
    // c_str() is still valid while format reads it. Splitting the statement would need a named
    // string to hold it.
    d.out += format("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\" %s/>", cx, cy, rx, ry,
                    fill.c_str(), w > 0 ? st(w).c_str() : "");
}
// Rectangle by its top left corner. Just rx is written, and SVG uses it for the vertical radius
// too, so a radius of half the height makes a pill: the hot dog bun is 34 high with radius 17.
void R(D& d, double x, double y, double w, double h, double r, const std::string& fill, double sw = 2) {
    d.out += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"%s\" %s/>", x, y, w,
                    h, r, fill.c_str(), sw > 0 ? st(sw).c_str() : "");
}
// Path in SVG path syntax. With fill "none" and a width above 0 it draws just the outline, which
// the glasses use to restore an edge that their contents have painted over.
void P(D& d, const std::string& path, const std::string& fill, double w = 2) {
    d.out += "<path d=\"" + path + "\" fill=\"" + fill + "\" " + (w > 0 ? st(w) : std::string()) + "/>";
}
// A line in its own colour, with no fill. Two calls on the same path make an outlined tube: ink at
// width 9 and then a pale colour at width 5 leaves 2 units of ink on either side, so the wider
// call must come first.
void L(D& d, const std::string& path, const std::string& colour, double w) {
    d.out += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + format("%g", w) +
             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
}

// ---- vessels ----
// A plate: its colour and a rim band from the row ("plate", "rim"), so that dishes on plates differ by their
// vessel too; "board" makes it a wooden board, "oval" a platter.
void plate(D& d, double cx = 100, double cy = 118, double rx = 90, double ry = 40, const std::string& def = "#fbf8f2") {
    // A name other than "board" or "oval" falls through to the round plate without an error. Kinds
    // that don't call plate, such as the cups, glasses, bowls and the iron plate, take no notice
    // of "vessel", "plate" and "rim".
    std::string vessel = d.row.value("vessel", "plate");
    // The row's "plate" colour wins over the caller's default, so the blue that kidslunch passes
    // is a fallback. The colour is read before the board branch, so a value of the wrong type
    // throws for a board as well, although a board doesn't use it.
    std::string c = d.col("plate", def);
    if (vessel == "board") {
        // A dark slab with a lighter one 4 units higher and shorter at the foot, so that the dark
        // one shows as the board's thickness. With the default size the dark slab runs from y 82
        // to 158 and the light one from 78 to 148, leaving 10 units of edge below.
        R(d, cx - rx, cy - ry * 0.9, rx * 2, ry * 1.9, ry * 0.5, "#6b4226");
        R(d, cx - rx + 4, cy - ry * 0.9 - 4, rx * 2 - 8, ry * 1.9 - 6, ry * 0.5, "#b07a4a");
        // Two lines of grain, placed by fractions of the radii so that they follow a board of
        // another size.
        L(d, format("M%.1f %.1f L%.1f %.1f", cx - rx * 0.8, cy - ry * 0.2, cx + rx * 0.8, cy - ry * 0.2), "#8b5a3c", 2);
        L(d, format("M%.1f %.1f L%.1f %.1f", cx - rx * 0.7, cy + ry * 0.4, cx + rx * 0.7, cy + ry * 0.4), "#8b5a3c", 2);
        return;
    }
    // Wider and flatter: the default radii 90 and 40 become 96 and 36. The comma keeps both
    // changes under the one if, and the shadow, rim and well below use the new values.
    if (vessel == "oval") rx += 6, ry -= 4;
    // The same ellipse 4 units lower, drawn first, so that a crescent of it shows under the plate
    // as its thickness.
    E(d, cx, cy + 4, rx, ry, "#d9d2c4");
    E(d, cx, cy, rx, ry, c);
    if (d.row.contains("rim")) {
        // Written out here because E strokes in the ink colour and this ring needs the row's
        // colour. For radii 90 and 40 the ring's middle runs at 77.4 and 32.8, and its 7 units of
        // width leave plate colour showing on both sides.
        d.out += format(
            "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"none\" stroke=\"%s\" "
            "stroke-width=\"7\"/>",
            cx, cy, rx * 0.86, ry * 0.82, d.col("rim", "#6fa8c0").c_str());
        E(d, cx, cy, rx, ry, "none");
    }
    // The flat middle of the plate, in the plate's own colour with a thin line. At 0.72 and 0.68
    // of the radii it stays inside the rim ring, so widening one may need a change to the other.
    E(d, cx, cy, rx * 0.72, ry * 0.68, c, 1.2);
}
// A wooden base under two iron ellipses. It takes no colours and reads nothing from the row, so a
// dish served on it keeps this look whatever vessel the row names.
void ironPlate(D& d) {
    E(d, 100, 124, 92, 38, "#8b5a3c");
    E(d, 100, 118, 84, 34, "#3b3f46");
    E(d, 100, 116, 74, 28, "#4a4f57", 1.2);
}
// Saucer first, then the handle, then the cup, so that the cup's body hides the places where the
// handle joins it. The liquid comes after the body because its ellipse forms the cup's open top.
void saucerCup(D& d, const std::string& liquid, bool steam) {
    E(d, 100, 138, 78, 24, "#d9d2c4");
    E(d, 100, 134, 78, 24, "#fbf8f2");
    E(d, 100, 134, 50, 14, "#f1ece2", 1.2);
    // handle
    L(d, "M150 88 q30 4 20 30 q-6 12 -22 8", INK, 9);
    L(d, "M150 88 q30 4 20 30 q-6 12 -22 8", "#fbf8f2", 5);
    P(d, "M46 80 Q48 132 100 134 Q152 132 154 80 Z", "#fbf8f2");
    P(d, "M60 112 Q100 122 140 112", "none", 0);
    L(d, "M58 100 Q100 112 142 100", "#c9553f", 3);
    E(d, 100, 80, 54, 15, liquid);
    // Three wisps at x 80, 100 and 120, a wide white line with a thin grey one over it so that
    // they show on a pale ground. The comma joins the two L calls into one statement, which keeps
    // both inside the loop without braces.
    if (steam)
        for (int i = -1; i <= 1; ++i)
            L(d, format("M%d 60 q-8 -12 0 -22 q8 -10 0 -22", 100 + i * 20), "#ffffff", 4),
                L(d, format("M%d 60 q-8 -12 0 -22 q8 -10 0 -22", 100 + i * 20), "#c9bfb2", 1);
}
// wTop and wBottom are half widths about x 100: the soda's 30 and 20 give a mouth from 70 to 130
// and a foot from 80 to 120. The glass is filled with an opaque pale blue, so its contents must be
// drawn after it.
void glass(D& d, double top, double bottom, double wTop, double wBottom) {
    P(d,
      format("M%.1f %.1f L%.1f %.1f Q100 %.1f %.1f %.1f L%.1f %.1f Z", 100 - wTop, top, 100 - wBottom, bottom,
             bottom + 6, 100 + wBottom, bottom, 100 + wTop, top),
      "#e8f3f7", 2);
}
// A spiral from the right edge inwards, in 12 straight steps of 30 degrees per turn, with the
// radius factor k shrinking evenly. The + 2 keeps k above zero at the end: for 2 turns it goes
// from 25/26 at the first step to 2/26 at the last, so the line stops just short of the centre.
void sauceSwirl(D& d, double cx, double cy, double rx, double ry, const std::string& c, int turns) {
    std::string p = format("M%.1f %.1f", cx + rx, cy);
    for (int i = 1; i <= turns * 12; ++i) {
        double a = i * M_PI / 6, k = 1 - double(i) / (turns * 12 + 2);
        p += format(" L%.1f %.1f", cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k);
    }
    L(d, p, c, 6);
}
// A heap of pasta: a mound of thick strands that loop (read as noodles even when small), a fork in it.
void noodles(D& d, const std::string& c, double cx = 100, double cy = 110) {
    // The mound is one ellipse in the pasta's colour; the strands over it are see-through black
    // and white, so the same code shades pasta of another colour without a second palette.
    E(d, cx, cy, 66, 28, c);
    const std::string dark = "#00000030";
    for (int i = 0; i < 6; ++i) {
        double y = cy - 18 + i * 7;
        // Half the strand's width, largest for the middle rows so that the strands follow the
        // mound: 36 for i 0, 52 for i 2. The three curves below advance 2w/3 apiece, 2w together,
        // so a strand starting at cx - w ends exactly at cx + w.
        double w = 56 - std::abs(i - 2.5) * 8;
        L(d,
          format("M%.1f %.1f q%.1f -10 %.1f 0 q%.1f 10 %.1f 0 q%.1f -10 %.1f 0", cx - w, y, w / 3, w * 2 / 3, w / 3,
                 w * 2 / 3, w / 3, w * 2 / 3),
          dark, 3.5);
    }
    for (int i = 0; i < 3; ++i)
        L(d, format("M%.1f %.1f q14 -12 28 0", cx - 40 + i * 26, cy - 6 + (i % 2) * 8), "#ffffff70", 3);
    // The fork, its handle out of the heap to the right.
    L(d, format("M%.1f %.1f L%.1f %.1f", cx + 30, cy - 6, cx + 78, cy - 40), INK, 7);
    // The same path as the ink line before it but narrower, so the fork gets an ink border 1.5
    // units wide on either side.
    L(d, format("M%.1f %.1f L%.1f %.1f", cx + 30, cy - 6, cx + 78, cy - 40), "#c8ccd2", 4);
}
void sandwichTri(D& d, double x, double y, double s, const std::vector<std::string>& layers, bool flip) {
    // A triangle of bread standing with its cut face to the viewer.
    double dir = flip ? -1 : 1;
    // The base runs s units along y from x, to the left when flipped, and the tip stands 0.95 s
    // above its middle. x is therefore the left corner normally and the right one with flip.
    P(d, format("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x, y, x + dir * s, y, x + dir * s * 0.5, y - s * 0.95),
      "#f3ddb0");
    // The height is split into one more part than there are layers, so that no filling lands on
    // the tip. It also means that an empty list divides by 1 and simply gives plain bread.
    double h = s * 0.95 / double(layers.size() + 1);
    for (size_t i = 0; i < layers.size(); ++i) {
        double ly = y - h * double(i + 1);
        // Half the triangle's width at this layer's height, so the strips narrow towards the tip.
        // With s 62 and two layers, the first (lowest) has half = 31 * 2/3 = 20.7 and the second
        // 10.3; the strip adds 2 units at either end to peek out of the bread.
        double half = s * 0.5 * (1 - double(i + 1) / double(layers.size() + 1));
        R(d, x + dir * (s * 0.5) - half - 2, ly - 3, half * 2 + 4, 6, 2, layers[i], 1.2);
    }
    // The outline again, with no fill, since the strips have painted across the first one. The
    // crust line after it runs just inside the two sloping sides and leaves the base bare.
    P(d, format("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x, y, x + dir * s, y, x + dir * s * 0.5, y - s * 0.95), "none",
      3);
    L(d,
      format("M%.1f %.1f L%.1f %.1f L%.1f %.1f", x + dir * 4, y - 3, x + dir * s * 0.5, y - s * 0.86, x + dir * (s - 4),
             y - 3),
      "#c98e4a", 2.5);
}
// A slice seen from the front, with (x, y) the lower left corner of its long face. That face drops
// 16 units towards the right: for x 74, y 132, w 84, h 40 its foot goes from (74, 132) to (158,
// 148) and its top edge from y 92 to 108. An empty sauce means none; a given one is painted last,
// over the top.
void wedge(D& d, double x, double y, double w, double h, const std::string& body, const std::string& top,
           const std::string& sauce) {
    P(d, format("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x, y, x + w, y + 16, x + w, y + 16 - h, x, y - h),
      body);
    P(d,
      format("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x, y - h, x + w, y + 16 - h, x + w - 34, y - h - 14,
             x - 30, y - h - 8),
      top);
    P(d, format("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - 30, y - h - 8, x, y - h, x, y), body);
    L(d, format("M%.1f %.1f L%.1f %.1f L%.1f %.1f", x - 30, y - h - 8, x - 30, y - 10, x, y), INK, 2);
    if (!sauce.empty())
        P(d,
          format("M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z", x - 28, y - h - 8, x, y - h - 10,
                 x + w - 34, y - h - 14, x + w, y + 16 - h, x + 10, y - h + 12, x - 28, y - h - 2),
          sauce, 1.5);
}
// Here (x, y) is a point on the foot of the dollop, not its centre: the shape rises some 25 units
// above it and reaches further to the right than to the left.
void cream(D& d, double x, double y, double s = 1) {
    P(d, format("M%.1f %.1f q-14 0 -10 -10 q-4 -10 10 -12 q4 -10 12 -2 q12 0 6 12 q6 8 -4 12 Z", x, y), "#fffaf0",
      1.6 * s);
}
// Centre of the fruit, radius 7. The stalk starts inside the fruit and is drawn before it, so the
// fruit covers its lower end.
void cherry(D& d, double x, double y) {
    L(d, format("M%.1f %.1f q4 -14 14 -18", x, y - 4), "#4f7d4a", 2);
    E(d, x, y, 7, 7, "#d1263a", 1.6);
    E(d, x - 2, y - 2, 2, 2, "#ffffff", 0);
}
void strawberry(D& d, double x, double y, double s = 1) {
    P(d,
      format("M%.1f %.1f q%.1f %.1f %.1f %.1f q%.1f %.1f %.1f %.1f Z", x - 8 * s, y - 6 * s, 8 * s, 22 * s, 8 * s,
             18 * s, 0.0, -4 * s, 8 * s, -18 * s),
      "#e03a45", 1.6);
    P(d, format("M%.1f %.1f l4 -5 l4 4 l4 -4 l4 5 Z", x - 8 * s, y - 6 * s), "#4f9a4a", 1.2);
}
// Two mirrored leaves in one path, growing upwards from (x, y). The second M starts the second
// leaf, so both share a single fill and outline call.
void mint(D& d, double x, double y) {
    P(d, format("M%.1f %.1f q-10 -6 -4 -14 q8 2 4 14 Z M%.1f %.1f q10 -6 4 -14 q-8 2 -4 14 Z", x, y, x, y), "#5fae5a",
      1.4);
}
// Nine grains in three columns and three rows, placed by fractions of the radii. i / 3 is a
// whole-number division that gives the row and must be done before the fractions come in; with cx
// 74 and rx 40 the columns fall at 50, 70 and 90.
void rice(D& d, double cx, double cy, double rx, double ry) {
    E(d, cx, cy, rx, ry, "#fffdf6");
    for (int i = 0; i < 9; ++i)
        E(d, cx - rx * 0.6 + (i % 3) * rx * 0.5, cy - ry * 0.5 + (i / 3) * ry * 0.45, 4, 2.2, "#eee6d6", 0);
}
// Two wisps 22 units apart that climb 36 units from y, white with a thin grey line. Draw them
// after the food, or it will cover their lower ends.
void steam(D& d, double x, double y) {
    for (int i = 0; i < 2; ++i) {
        L(d, format("M%.1f %.1f q-7 -10 0 -18 q7 -8 0 -18", x + i * 22, y), "#ffffff", 4);
        L(d, format("M%.1f %.1f q-7 -10 0 -18 q7 -8 0 -18", x + i * 22, y), "#c9bfb2", 1);
    }
}
// cy is the height of the rim; the foot stays near y 154, so changing cy changes the depth. The
// ellipse of contents is 76 wide to either side and so meets the body's corners at x 24 and 176.
// Pieces of food go on afterwards, or the contents would hide them.
void bowl(D& d, const std::string& inside, double cy = 96) {
    P(d, format("M24 %.1f Q30 152 100 154 Q170 152 176 %.1f Z", cy, cy), "#fbf8f2");
    E(d, 100, cy, 76, 24, inside);
    L(d, format("M30 %.1f Q100 %.1f 170 %.1f", cy + 26, cy + 44, cy + 26), "#6fa8c0", 3);
}
// The green ring is written straight to the output because E knows no line colour but the ink. Its
// middle is left open, so the food underneath shows through.
void pepperRing(D& d, double x, double y) {
    E(d, x, y, 7, 4, "none", 0),
        d.out += format(
            "<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"7\" ry=\"4\" fill=\"none\" stroke=\"#4f9a4a\" stroke-width=\"3\"/>",
            x, y);
}

using Fn = std::function<void(D&)>;

// The table that ties a row's "kind" to its drawing. It is built on the first call and kept for
// the rest of the run, so the returned reference stays valid. A new kind needs just an entry here,
// and dishKinds then lists it too. A name entered twice would keep a single entry without an
// error.
const std::map<std::string, Fn>& kinds() {
    static const std::map<std::string, Fn> k = {
        {"coffee", [](D& d) { saucerCup(d, d.col("liquid", "#4a2616"), true); }},
        {"latte",
         [](D& d) {
             // A tall glass on a saucer: coffee under milk under foam, a heart drawn in the foam.
             E(d, 100, 146, 62, 16, "#d9d2c4");
             E(d, 100, 142, 62, 16, "#fbf8f2");
             // The handle goes in before the glass so that the glass covers its ends.
             L(d, "M136 70 q28 2 24 34 q-4 18 -24 16", INK, 9);
             L(d, "M136 70 q28 2 24 34 q-4 18 -24 16", "#e8f3f7", 5);
             P(d, "M62 40 L68 138 Q100 146 132 138 L138 40 Z", "#e8f3f7");
             // Coffee, milk and foam are stacked bands without outlines, meeting at y 110 and y
             // 66. Neighbours repeat the same curve where they meet, so moving a boundary means
             // changing it in both paths, or a gap or overlap appears.
             P(d, "M67 110 L68 136 Q100 144 132 136 L133 110 Q100 116 67 110 Z", "#6b3a1e", 0);
             P(d, "M65 66 L67 110 Q100 116 133 110 L135 66 Q100 72 65 66 Z", "#d9b48a", 0);
             P(d, "M63 44 L65 66 Q100 72 135 66 L137 44 Z", "#fff4e2", 0);
             // The bands have covered the inner half of the glass's line, so the outline is drawn
             // once more with no fill.
             P(d, "M62 40 L68 138 Q100 146 132 138 L138 40 Z", "none");
             E(d, 100, 42, 38, 9, "#fff4e2");
             P(d, "M100 48 q-12 -6 -8 -11 q5 -3 8 3 q3 -6 8 -3 q4 5 -8 11 Z", "#c89868", 1.2);
             steam(d, 88, 26);
         }},
        {"spaghetti",
         [](D& d) {
             plate(d);
             std::string v = d.var("napolitan");
             // Two tests decide the look: this one sets the pasta's colour, the branches below the
             // toppings. "carbonara" has no branch of its own and uses the last one, which also
             // serves unknown names, though those get the paler pasta.
             std::string pasta = v == "napolitan" ? "#e8743b" : (v == "carbonara" ? "#f2dc96" : "#f0d48a");
             noodles(d, pasta);
             if (v == "napolitan") {
                 for (int i = 0; i < 5; ++i) E(d, 70 + i * 15, 104 + (i % 2) * 10, 7, 4, "#c0392b", 1.4);
                 for (int i = 0; i < 4; ++i) pepperRing(d, 78 + i * 16, 112 - (i % 2) * 12);
             } else if (v == "meat") {
                 P(d, "M62 104 Q100 76 138 104 Q100 124 62 104 Z", "#a23b22");
                 for (int i = 0; i < 8; ++i) E(d, 74 + i * 7, 100 + (i % 3) * 4, 3, 2, "#7a2a18", 0);
                 E(d, 100, 92, 6, 3, "#5fae5a", 0);
             } else {
                 for (int i = 0; i < 5; ++i) R(d, 70 + i * 13, 98 + (i % 2) * 12, 10, 6, 2, "#c46b5a", 1.2);
                 E(d, 100, 100, 11, 9, "#f4b400", 1.6);
                 // The multiplication by 7 and the remainder by 30 scatter the specks without
                 // random numbers: the heights run 92, 99, 106, 113, 120 and then 97 as the sum
                 // wraps round.
                 for (int i = 0; i < 14; ++i) E(d, 66 + i * 5, 92 + (i * 7) % 30, 1, 1, "#3b3f46", 0);
             }
         }},
        {"sandwich",
         [](D& d) {
             plate(d, 100, 122);
             std::string v = d.var("mixed");
             if (v == "mixed") {
                 // The three triangles are 62 wide but start 50 apart, at 26, 76 and 126, so
                 // neighbours overlap by 12 and the later one stands in front.
                 sandwichTri(d, 26, 128, 62, {"#f29aa4", "#f7f0dc"}, false);
                 sandwichTri(d, 76, 132, 62, {"#f4d03f", "#f4d03f"}, false);
                 sandwichTri(d, 126, 128, 62, {"#8cc56d", "#f7f0dc"}, false);
             } else if (v == "egg") {
                 sandwichTri(d, 40, 130, 70, {"#f4cf3a", "#f4cf3a", "#f4cf3a"}, false);
                 sandwichTri(d, 96, 130, 70, {"#f4cf3a", "#f4cf3a", "#f4cf3a"}, false);
             } else if (v == "katsu") {
                 // This variant is two upright blocks rather than triangles: bread, then the
                 // filling, then a green line over the filling's top.
                 R(d, 40, 84, 56, 44, 6, "#f3ddb0");
                 R(d, 44, 98, 48, 16, 4, "#b86b2c", 1.4);
                 L(d, "M46 100 L90 100", "#6aa84f", 3);
                 R(d, 104, 84, 56, 44, 6, "#f3ddb0");
                 R(d, 108, 98, 48, 16, 4, "#b86b2c", 1.4);
                 L(d, "M110 100 L154 100", "#6aa84f", 3);
             } else {
                 sandwichTri(d, 40, 130, 70, {"#f7f0dc", "#e03a45", "#f7f0dc"}, false);
                 sandwichTri(d, 96, 130, 70, {"#f7f0dc", "#f2a65a", "#7cb342"}, false);
             }
         }},
        {"club",
         [](D& d) {
             plate(d, 100, 124);
             for (int s = 0; s < 2; ++s) {
                 // Two stacks, at x 44 and 106, each 50 wide, which leaves 12 units between them.
                 // The fillings are inset by 2 on both sides so that the bread frames them, and
                 // the pick stands at the stack's middle, x + 25.
                 double x = 44 + s * 62;
                 R(d, x, 64, 50, 66, 5, "#f3ddb0");
                 R(d, x + 2, 76, 46, 6, 2, "#6aa84f", 1);
                 R(d, x + 2, 86, 46, 7, 2, "#e86b5a", 1);
                 R(d, x + 2, 98, 46, 6, 2, "#f4cf3a", 1);
                 R(d, x + 2, 108, 46, 7, 2, "#c46b5a", 1);
                 L(d, format("M%.1f 64 L%.1f 40", x + 25, x + 25), "#c9a26b", 2);
                 E(d, x + 25, 40, 5, 5, s ? "#2f5fb3" : "#d1263a", 1.4);
             }
             for (int i = 0; i < 5; ++i) R(d, 150 + (i % 2) * 6, 112 + i * 3, 20, 5, 2, "#e8b04a", 1);
         }},
        {"pancakes",
         [](D& d) {
             plate(d);
             for (int i = 0; i < 2; ++i) {
                 // The lower pancake has y 116 and the upper 98; the lower comes first so that the
                 // upper one rests on it. The side band is 14 high, and the top ellipse, centred
                 // at y - 14 with radius 18, reaches y + 4 and hides the band's curved upper edge.
                 double y = 116 - i * 18;
                 P(d,
                   format("M36 %.1f L36 %.1f Q100 %.1f 164 %.1f L164 %.1f Q100 %.1f 36 %.1f Z", y, y - 14, y + 14,
                          y - 14, y, y + 28, y),
                   "#e6a656");
                 E(d, 100, y - 14, 64, 18, "#c8853c");
             }
             // "forest" puts berries and mint on the stack; other names, the default "plain" among
             // them, get the butter and syrup.
             if (d.var("plain") == "forest") {
                 for (int i = 0; i < 4; ++i)
                     E(d, 76 + i * 14, 80 + (i % 2) * 4, 6, 6, i % 2 ? "#5b2c6f" : "#d1263a", 1.4);
                 mint(d, 118, 84);
                 mint(d, 70, 90);
             } else {
                 R(d, 88, 72, 24, 14, 3, "#fbe7a1", 1.6);
                 P(d, "M60 84 Q80 96 120 86 Q130 98 126 110", "none", 0);
                 L(d, "M66 86 Q90 100 130 84 L132 104", "#a4581c", 5);
             }
         }},
        {"fruitsando",
         [](D& d) {
             plate(d, 100, 124);
             for (int s = 0; s < 2; ++s) {
                 // The two halves start at x 40 and 104. Inside one, bread, cream and then fruit
                 // are laid on in that order, and the fruit is placed from x so that both halves
                 // match.
                 double x = 40 + s * 64;
                 R(d, x, 66, 56, 60, 6, "#f7efe0");
                 R(d, x + 4, 80, 48, 32, 6, "#fffaf0", 1.2);
                 strawberry(d, x + 16, 92, 0.7);
                 E(d, x + 38, 96, 8, 8, "#8cc56d", 1.2);
                 E(d, x + 38, 96, 3, 3, "#3b3f46", 0);
                 E(d, x + 26, 106, 7, 5, "#f2a65a", 1.2);
             }
         }},
        {"soda",
         [](D& d) {
             glass(d, 44, 150, 30, 20);
             // The liquid begins at y 70, below the glass's mouth at 44. The ice cream, centred at
             // 58 with radius 22, reaches down to 80 and so dips 10 units into it.
             P(d, "M73 70 L81 148 Q100 154 119 148 L127 70 Z", d.col("liquid", "#5fd17a"), 0);
             for (int i = 0; i < 5; ++i) E(d, 88 + (i % 3) * 10, 90 + i * 10, 2.5, 2.5, "#ffffff", 0);
             // The last two digits are opacity, 0x66 of 0xFF or 40 percent, so the liquid's colour
             // shows through the ice.
             R(d, 84, 100, 12, 12, 2, "#ffffff66", 1);
             E(d, 100, 58, 30, 22, "#fff6e6");
             cherry(d, 108, 40);
             L(d, "M120 66 L150 16", "#d1263a", 5);
             L(d, "M120 66 L150 16", "#ffffff", 1.5);
         }},
        {"omurice",
         [](D& d) {
             plate(d);
             P(d, "M34 112 Q40 70 100 68 Q160 70 166 112 Q100 128 34 112 Z", "#f6d04d");
             L(d, "M60 94 Q76 80 90 92 Q104 104 118 90 Q130 80 142 92", "#d1263a", 6);
             mint(d, 150, 118);
         }},
        {"riceplate",
         [](D& d) {
             plate(d);
             std::string v = d.var("curry");
             // A layout complete in itself, which returns early: sauce all round with the rice in
             // its middle. The code after it sets rice and sauce side by side.
             if (v == "hayashi") {
                 // Rice in the middle under a ring of dark sauce, a line of cream over it.
                 E(d, 100, 114, 80, 32, "#7a2e1e");
                 rice(d, 100, 104, 34, 20);
                 L(d, "M40 122 Q70 136 100 128 Q130 120 160 130", "#fff6e6", 4);
                 for (int i = 0; i < 4; ++i)
                     P(d, format("M%d 126 q6 -8 12 0 Z", 34 + i * 36 + (i > 1 ? 14 : 0)), "#d9c7a8", 1.2);
                 return;
             }
             // The rice reaches x 114 while the sauce starts at 90; since the sauce is painted
             // second, it laps over the rice's edge.
             rice(d, 74, 112, 40, 22);
             std::string sauce = v == "hayashi" ? "#7a2e1e" : "#a0622a";
             P(d, "M90 92 Q150 82 168 110 Q150 136 92 130 Q110 112 90 92 Z", sauce);
             if (v == "hayashi") {
                 for (int i = 0; i < 3; ++i) P(d, format("M%d 108 q6 -8 12 0 Z", 112 + i * 14), "#d9c7a8", 1.2);
             } else {
                 for (int i = 0; i < 3; ++i) R(d, 112 + i * 14, 102 + (i % 2) * 10, 9, 7, 2, "#f28c28", 1.2);
                 R(d, 126, 112, 10, 8, 2, "#f2e3b3", 1.2);
             }
             E(d, 60, 104, 4, 3, "#d1263a", 0);
         }},
        {"tacorice",
         [](D& d) {
             plate(d);
             rice(d, 100, 112, 62, 26);
             P(d, "M58 106 Q100 82 142 106 Q100 124 58 106 Z", "#8b4a2b");
             // The leaves are 16 wide and 12 apart, so they overlap by 4 and read as one shredded
             // layer. The smaller toppings follow, so that they lie on the leaves.
             for (int i = 0; i < 6; ++i) P(d, format("M%d 98 q8 -10 16 0 q-8 4 -16 0 Z", 62 + i * 12), "#7cc35a", 1.2);
             for (int i = 0; i < 4; ++i) R(d, 74 + i * 14, 106 + (i % 2) * 4, 8, 6, 1.5, "#e03a45", 1.2);
             for (int i = 0; i < 8; ++i) L(d, format("M%d 92 l6 3", 70 + i * 8), "#f4cf3a", 2.5);
         }},
        {"pizzatoast",
         [](D& d) {
             plate(d);
             P(d, "M40 110 L100 80 L164 104 L104 136 Z", "#dca35a");
             P(d, "M50 109 L100 85 L154 104 L104 128 Z", "#e0532f", 1.2);
             // i % 3 is the column and i / 3 the row, giving three by two patches with no outline,
             // so that they look melted into the sauce.
             for (int i = 0; i < 6; ++i) E(d, 76 + (i % 3) * 24, 100 + (i / 3) * 14, 9, 6, "#f7df8a", 0);
             for (int i = 0; i < 3; ++i) E(d, 84 + i * 20, 106 - (i % 2) * 8, 6, 4, "#b5303a", 1.2);
             pepperRing(d, 100, 98);
             pepperRing(d, 122, 110);
         }},
        {"pudding",
         [](D& d) {
             plate(d, 100, 124, 80, 34);
             P(d, "M68 120 L78 68 Q100 62 122 68 L132 120 Q100 130 68 120 Z", "#f6d36b");
             E(d, 100, 68, 22, 7, "#7a3b14");
             // A tongue of the same brown as the top ellipse and without an outline, so the two
             // read as syrup running over the edge.
             P(d, "M78 70 Q76 84 82 90 Q86 80 90 72 Z", "#7a3b14", 0);
             cream(d, 132, 120);
             cherry(d, 100, 58);
         }},
        {"hamburg",
         [](D& d) {
             ironPlate(d);
             E(d, 92, 108, 44, 24, "#6b3a1e");
             P(d, "M56 100 Q92 84 128 100 Q110 112 56 100 Z", "#4a1f10", 1.2);
             for (int i = 0; i < 3; ++i) R(d, 138 + i * 6, 96 + i * 6, 20, 8, 3, "#f28c28", 1.2);
             E(d, 148, 126, 9, 7, "#4f9a4a", 1.4);
             steam(d, 84, 80);
         }},
        {"cakewedge",
         [](D& d) {
             plate(d, 100, 126, 80, 32);
             // The variant picks the size, colours and side items of the same wedge shape. "rare"
             // is the one with sauce; a name not tested here gets the tall pale slice of the last
             // branch.
             std::string v = d.var("rare");
             if (v == "rare") {
                 wedge(d, 74, 132, 84, 40, "#fbf6ea", "#fffdf6", "#b3203a");
                 R(d, 46, 122, 112, 10, 2, "#d9a05b", 0);
             } else if (v == "baked") {
                 wedge(d, 74, 132, 84, 44, "#f3cf73", "#8a4a1e", "");
             } else if (v == "gateau") {
                 wedge(d, 80, 128, 70, 36, "#4a2616", "#3a1c10", "");
                 for (int i = 0; i < 10; ++i) E(d, 60 + i * 8, 84 + (i % 3) * 4, 2, 1.5, "#ffffff", 0);
                 cream(d, 150, 128);
                 mint(d, 60, 86);
             } else {
                 wedge(d, 80, 130, 66, 54, "#f8e7b6", "#f1d38e", "");
                 E(d, 56, 104, 6, 10, "#ffffff", 1.2);
                 cream(d, 150, 128);
             }
         }},
        {"rollcake",
         [](D& d) {
             plate(d, 100, 124, 80, 32);
             R(d, 56, 70, 90, 54, 26, "#f3d9a0");
             E(d, 100, 97, 40, 27, "#fff8ea");
             // The spiral is drawn in the sponge's own colour over the cream, so that cake and
             // cream seem rolled together. Its inner end, under 3 units from the centre, is then
             // covered by the filling.
             sauceSwirl(d, 100, 97, 36, 24, "#f3d9a0", 2);
             E(d, 100, 97, 14, 9, d.col("filling", "#9ccf5a"), 1.4);
             for (int i = 0; i < 3; ++i) E(d, 90 + i * 10, 97 + (i % 2) * 4, 3, 3, "#7fb446", 1);
         }},
        {"jelly",
         [](D& d) {
             glass(d, 62, 146, 42, 30);
             // Three columns by two rows of cubes, 20 wide on a step of 22. They must precede the
             // cream ellipse, which closes the glass above them.
             for (int i = 0; i < 6; ++i) R(d, 66 + (i % 3) * 22, 96 + (i / 3) * 22, 20, 20, 3, "#3a1c10", 1.4);
             E(d, 100, 82, 38, 12, "#fff6e6");
             cream(d, 104, 78);
             mint(d, 118, 68);
         }},
        {"parfait",
         [](D& d) {
             P(d, "M86 150 L114 150 L108 136 L92 136 Z", "#e8f3f7");
             L(d, "M100 136 L100 118", INK, 3);
             P(d, "M66 54 L80 118 Q100 124 120 118 L134 54 Z", "#e8f3f7");
             // There are just two looks: a variant other than "banana" is drawn as the chocolate
             // one. The flag swaps the layers' colours here and picks the topping at the end.
             bool banana = d.var("chocolate") == "banana";
             R(d, 74, 94, 52, 18, 4, banana ? "#f4d03f" : "#6b3a1e", 0);
             R(d, 70, 76, 60, 16, 4, banana ? "#6b3a1e" : "#fff6e6", 0);
             R(d, 68, 60, 64, 14, 4, banana ? "#f7e08a" : "#8a4a24", 0);
             // The layers are plain bands painted over the glass, so its outline is repeated on
             // top of them. The cream follows, because it should stand in front of the rim.
             P(d, "M66 54 L80 118 Q100 124 120 118 L134 54 Z", "none");
             cream(d, 92, 50);
             cream(d, 112, 48);
             L(d, "M84 44 Q100 54 118 42", "#5a2a14", 4);
             R(d, 118, 18, 8, 30, 2, "#e6c48a", 1.4);
             if (banana) {
                 // Two halves of a banana standing up out of the cream, like ears.
                 P(d, "M70 52 Q56 20 70 4 Q78 22 84 48 Z", "#f4d03f", 2);
                 P(d, "M130 52 Q144 20 130 4 Q122 22 116 48 Z", "#f4d03f", 2);
                 for (int i = 0; i < 3; ++i) E(d, 84 + i * 16, 50 + (i % 2) * 4, 8, 6, "#f7e08a", 1.4);
             } else
                 cherry(d, 100, 36);
         }},
        {"anmitsu",
         [](D& d) {
             P(d, "M26 86 Q34 148 100 150 Q166 148 174 86 Z", "#e8f3f7");
             E(d, 100, 86, 74, 22, "#d7eef2");
             // Five cubes 18 apart, dropped by 6 at odd positions so that they look loose in the
             // bowl. The fruit and ice cream after them cover some of them.
             for (int i = 0; i < 5; ++i) R(d, 46 + i * 18, 80 + (i % 2) * 6, 13, 11, 2, "#f2f6f4", 1.2);
             E(d, 72, 86, 16, 10, "#6b2a2a", 1.4);
             E(d, 122, 78, 20, 14, "#fff6e6");
             E(d, 140, 92, 9, 6, "#f2a65a", 1.2);
             cherry(d, 104, 76);
             E(d, 56, 94, 6, 5, "#ffffff", 1.2);
             E(d, 66, 98, 6, 5, "#f4b6c2", 1.2);
         }},
        {"soup",
         [](D& d) {
             std::string v = d.var("minestrone");
             // A variant other than "minestrone" gets the pale soup and, below, the few large
             // pieces in place of the many small ones.
             bowl(d, v == "minestrone" ? "#d0532f" : "#f1dfa8");
             if (v == "minestrone") {
                 for (int i = 0; i < 8; ++i)
                     R(d, 52 + (i % 4) * 26, 84 + (i / 4) * 12, 8, 7, 1.5, i % 2 ? "#f28c28" : "#f2e3b3", 1.2);
                 E(d, 118, 90, 5, 4, "#5fae5a", 1);
             } else {
                 E(d, 70, 90, 18, 12, "#f28c28", 1.6);
                 E(d, 110, 86, 20, 12, "#f7f0dc", 1.6);
                 R(d, 124, 88, 34, 12, 6, "#c46b5a", 1.6);
                 E(d, 92, 98, 14, 8, "#8cc56d", 1.6);
             }
             steam(d, 86, 66);
         }},
        {"stew",
         [](D& d) {
             std::string v = d.var("beef");
             // Names other than "beef" are served in the pot and return from this branch. The
             // pot's body covers the inner 6 units of both handles, which is why they come before
             // it.
             if (v != "beef") {
                 // A small cast-iron pot with two handles, the stew in it.
                 R(d, 8, 86, 26, 12, 6, "#3b3f46");
                 R(d, 166, 86, 26, 12, 6, "#3b3f46");
                 P(d, "M28 84 L34 142 Q100 156 166 142 L172 84 Z", "#3b3f46");
                 E(d, 100, 84, 72, 22, "#c8402e");
                 for (int i = 0; i < 3; ++i) E(d, 70 + i * 30, 84 + (i % 2) * 4, 13, 9, "#f0d9b0", 1.4);
                 E(d, 100, 78, 5, 3, "#5fae5a", 0);
                 steam(d, 88, 62);
                 return;
             }
             bowl(d, "#5a2a14");
             if (v == "beef") {
                 for (int i = 0; i < 3; ++i) R(d, 62 + i * 24, 84 + (i % 2) * 6, 18, 14, 4, "#3a1c10", 1.4);
                 R(d, 122, 88, 12, 9, 2, "#f28c28", 1.2);
                 L(d, "M70 96 Q100 84 130 96", "#fff6e6", 3);
             } else {
                 for (int i = 0; i < 3; ++i) E(d, 66 + i * 26, 88 + (i % 2) * 4, 12, 8, "#f0d9b0", 1.4);
                 E(d, 100, 80, 5, 3, "#5fae5a", 0);
             }
             steam(d, 88, 64);
         }},
        {"gratin",
         [](D& d) {
             std::string v = d.var("curry");
             if (v == "breadpudding") {
                 // A square baking dish of bread cubes in custard.
                 P(d, "M20 112 L100 80 L180 112 L100 150 Z", "#f7f1e6");
                 P(d, "M30 110 L100 84 L170 110 L100 140 Z", "#f3d9a0", 1.4);
                 for (int i = 0; i < 9; ++i) {
                     // The grid is slanted to fit the diamond-shaped dish: a row further forward
                     // moves 12 left and 10 down, a column to the right moves 24 right and 2 down.
                     // For i 5, row 1 and column 2, that gives x 64 + 48 - 12 = 100 and y 100 + 10
                     // + 4 = 114.
                     double x = 64 + (i % 3) * 24 - (i / 3) * 12, y = 100 + (i / 3) * 10 + (i % 3) * 2;
                     R(d, x, y - 8, 22, 16, 4, "#c9812f", 1.4);
                     // A lighter strip without an outline along the cube's upper edge, as its lit
                     // top. Rows go from back to front, so a nearer cube overlaps the one behind
                     // it.
                     R(d, x + 3, y - 8, 16, 6, 3, "#e8b460", 0);
                 }
                 for (int i = 0; i < 5; ++i) E(d, 70 + i * 14, 96 + (i % 2) * 10, 2, 2, "#ffffff", 0);
                 steam(d, 88, 70);
                 return;
             }
             // Three ellipses, each smaller and higher than the one before: the plate, the red
             // dish, and the crust, whose colour depends on the variant.
             E(d, 100, 122, 86, 34, "#f7f1e6");
             E(d, 100, 112, 80, 32, "#c9553f");
             E(d, 100, 108, 70, 26, v == "curry" ? "#f1c257" : "#e8b460");
             if (v == "curry") {
                 for (int i = 0; i < 10; ++i) E(d, 56 + i * 10, 100 + (i % 3) * 6, 5, 3, "#b8702e", 0);
                 E(d, 100, 106, 14, 10, "#f4b400", 1.6);
             } else {
                 for (int i = 0; i < 8; ++i) R(d, 50 + (i % 4) * 24, 92 + (i / 4) * 14, 16, 12, 3, "#d98f3a", 1.2);
                 for (int i = 0; i < 6; ++i) E(d, 60 + i * 16, 100, 1.5, 1.5, "#ffffff", 0);
             }
             steam(d, 88, 78);
         }},
        {"waffle",
         [](D& d) {
             plate(d);
             R(d, 44, 80, 112, 54, 10, "#e3a64e");
             // Lines at x 66, 88, 110 and 132, and across at y 98 and 116, cut the waffle into
             // five by three pockets. They begin and end about 2 units inside the outline.
             for (int i = 1; i < 5; ++i) L(d, format("M%d 82 L%d 132", 44 + i * 22, 44 + i * 22), "#b8702e", 3);
             for (int i = 1; i < 3; ++i) L(d, format("M46 %d L154 %d", 80 + i * 18, 80 + i * 18), "#b8702e", 3);
             cream(d, 96, 90);
             strawberry(d, 126, 84, 0.8);
             E(d, 70, 86, 6, 6, "#5b2c6f", 1.2);
         }},
        {"hotdog",
         [](D& d) {
             plate(d);
             R(d, 36, 92, 128, 34, 17, "#e3a64e");
             // The sausage is 140 long and the bun 128, so it sticks out by 6 at both ends.
             R(d, 30, 88, 140, 18, 9, "#b84a2c");
             L(d, "M40 92 l10 -6 l10 6 l10 -6 l10 6 l10 -6 l10 6 l10 -6 l10 6 l10 -6 l10 6 l10 -6", "#e03a45", 3);
             L(d, "M44 98 l10 -6 l10 6 l10 -6 l10 6 l10 -6 l10 6 l10 -6 l10 6 l10 -6 l10 6", "#f4cf3a", 2.5);
             // The front half of the bun comes last: it starts at y 104, above the sausage's lower
             // edge at 106, so the sausage seems to sit in the bun.
             R(d, 36, 104, 128, 20, 10, "#edb865");
         }},
        {"tiramisu",
         [](D& d) {
             P(d, "M22 116 L100 84 L178 116 L100 150 Z", "#fbf8f2");
             // The whole block in cream first, then the brown top over its upper part; the cream
             // left uncovered becomes the two visible sides. The line after them runs along both
             // sides as a layer of sponge.
             P(d, "M56 98 L112 80 L150 100 L150 120 L94 140 L56 118 Z", "#f7ecd5");
             P(d, "M56 98 L112 80 L150 100 L94 120 Z", "#7a4a2a");
             L(d, "M56 108 L94 130 L150 110", "#8a5a3a", 3);
             for (int i = 0; i < 14; ++i) E(d, 70 + (i % 7) * 10, 96 + (i / 7) * 8, 1.5, 1, "#4a2616", 0);
             mint(d, 108, 94);
         }},
        {"frenchtoast",
         [](D& d) {
             plate(d);
             for (int i = 0; i < 2; ++i) {
                 // The slices are 64 wide and 48 apart, so the second overlaps the first by 16,
                 // and it is raised by 6 as if leaning on it. The paler inner rectangle is inset
                 // by 4, which leaves the darker one as a crust.
                 R(d, 46 + i * 48, 84 - i * 6, 64, 44, 10, "#e8b04a");
                 R(d, 50 + i * 48, 88 - i * 6, 56, 36, 8, "#f3cf73", 1.2);
             }
             for (int i = 0; i < 14; ++i) E(d, 60 + i * 6, 84 + (i % 4) * 4, 1.5, 1.5, "#ffffff", 0);
             strawberry(d, 140, 116, 0.7);
             E(d, 52, 124, 6, 6, "#5b2c6f", 1.2);
         }},
        {"kidslunch",
         [](D& d) {
             plate(d, 100, 120, 92, 42, "#bfe0ef");
             P(d, "M44 114 Q46 84 70 82 Q94 84 96 114 Z", "#f5e3b5");
             L(d, "M70 82 L70 46", INK, 2);
             P(d, "M70 46 L96 52 L70 60 Z", "#ffffff", 1.6);
             E(d, 80, 53, 3, 3, "#d1263a", 0);
             E(d, 126, 104, 24, 14, "#6b3a1e");
             R(d, 102, 118, 36, 12, 6, "#e8a040", 1.4);
             E(d, 150, 120, 10, 8, "#e03a45", 1.4);
             E(d, 56, 130, 9, 7, "#4f9a4a", 1.4);
         }},
        {"special",
         [](D& d) {
             plate(d, 100, 118, 94, 44, "#fbf8f2");
             // The dish combines small versions of other plates, drawn with its own numbers: a
             // heap of pasta with see-through strands, then an omelette with sauce, then a patty
             // in front. A change to the spaghetti or omurice drawing doesn't reach it.
             E(d, 64, 108, 40, 18, "#e8743b");
             for (int i = 0; i < 4; ++i)
                 L(d, format("M%d %d q10 -6 20 0 q10 6 20 0", 36 + (i % 2) * 6, 98 + i * 6), "#00000022", 2);
             for (int i = 0; i < 3; ++i) E(d, 52 + i * 12, 104 + (i % 2) * 6, 5, 3, "#c0392b", 1.2);
             P(d, "M102 112 Q106 82 136 80 Q166 82 168 112 Q136 122 102 112 Z", "#f6d04d");
             L(d, "M116 98 Q130 90 150 98", "#d1263a", 4);
             E(d, 98, 132, 22, 11, "#6b3a1e");
             L(d, "M100 60 L100 30", INK, 2);
             P(d, "M100 30 L124 36 L100 42 Z", "#c9553f", 1.6);
             E(d, 150, 128, 8, 6, "#4f9a4a", 1.4);
         }},
    };
    return k;
}

}  // namespace

// The names come out in alphabetical order, because the table is a std::map, and are exactly the
// values dishSvg accepts as "kind".
std::vector<std::string> dishKinds() {
    std::vector<std::string> out;
    for (auto& [k, fn] : kinds()) out.push_back(k);
    return out;
}

// scale changes just the pixel size in the document's header; the viewBox keeps the drawing's own
// units, so the kinds can use fixed coordinates. Pixel sizes are rounded to whole numbers. An
// exception from a drawing function passes through to the caller, and no partial document is
// returned.
std::string dishSvg(int menuNo, const nlohmann::json& row, double scale) {
    D d{menuNo, row, {}};
    d.rnd = uint32_t(menuNo) * 2654435761u;
    // The order of the tests matters: the key must be known to exist before row["kind"] is read on
    // a const object, and its type must be known before get.
    if (!row.is_object() || !row.contains("kind") || !row["kind"].is_string())
        throw std::runtime_error("dish " + std::to_string(menuNo) + ": field \"kind\" missing");
    auto it = kinds().find(row["kind"].get<std::string>());
    if (it == kinds().end())
        throw std::runtime_error("dish " + std::to_string(menuNo) + ": field \"kind\": no such dish kind \"" +
                                 row["kind"].get<std::string>() + "\"");
    it->second(d);
    return format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">",
                  int(std::lround(DISH_W * scale)), int(std::lround(DISH_H * scale)), DISH_W, DISH_H) +
           d.out + "</svg>";
}

// Draws the panel and the dish as separate images and blends the second over the first, centred.
// Errors in the row surface as they do from dishSvg.
Image dishInBalloon(int menuNo, const nlohmann::json& row) {
    // The same rounding as in dishSvg, so that w and h agree with the size written in the dish's
    // document. A change to one has to be made in the other.
    const int w = int(std::lround(DISH_W * BALLOON_DISH_SCALE)), h = int(std::lround(DISH_H * BALLOON_DISH_SCALE));
    // The first rectangle fills the corners outside the rounded frame, so the panel has no
    // transparent pixels. The frame is inset by 1.2, half its line width of 2.4, so that the
    // line's outer edge meets the image border and isn't cut off.
    std::string body = format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">"
        "<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"#f3e3c7\"/>"
        "<rect x=\"1.2\" y=\"1.2\" width=\"%g\" height=\"%g\" rx=\"16\" fill=\"#fff8ec\" stroke=\"%s\" "
        "stroke-width=\"2.4\"/></svg>",
        BALLOON_W, BALLOON_H, BALLOON_W, BALLOON_H, BALLOON_W, BALLOON_H, BALLOON_W - 2.4, BALLOON_H - 2.4, INK);
    Image out = rasterise(body, BALLOON_W, BALLOON_H, "balloon");
    Image dish = rasterise(dishSvg(menuNo, row, BALLOON_DISH_SCALE), w, h, "dish " + std::to_string(menuNo));
    // Whole-number halves: with 5 pixels to spare, 2 go to the left and 3 to the right. A dish
    // larger than the balloon gives a negative offset, and the bounds test in the loop then crops
    // it.
    const int ox = (BALLOON_W - w) / 2, oy = (BALLOON_H - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= BALLOON_W || ty >= BALLOON_H) continue;
            const uint8_t* s = dish.at(x, y);
            uint8_t* o = out.at(tx, ty);
            // The dish's opacity as 0 to 1. Colours are mixed as s * a + o * (1 - a), so the
            // dish's pixels are taken as not yet multiplied by their alpha.
            const double a = s[3] / 255.0;
            // A weighted mean of two bytes stays within 0 to 255, so the cast can't overflow. With
            // s 200, o 100 and alpha 128 it gives 100.4 + 49.8, rounded to 150; with alpha 0 the
            // panel's pixel is unchanged. The panel's own alpha is left as it was.
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::lround(s[c] * a + o[c] * (1 - a)));
        }
    return out;
}

}  // namespace artgen
