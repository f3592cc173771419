#!/usr/bin/env python3
"""Writes the café's decorations by year as SVG pictures (assets/art/decor/DECO_*.svg): what stands on the
counter, hangs on the walls and sits at the piano as the years go by. Flat shapes, soft brown outlines, the
title's palette. Run after changing a picture:  python3 tools/storeart/decor.py
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "decor")
L = "#4a3428"  # outline
SW = 2.2


def svg(name, w, h, body):
    os.makedirs(OUT, exist_ok=True)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<g stroke="{L}" stroke-width="{SW}" stroke-linejoin="round" stroke-linecap="round">\n{body}\n</g>\n</svg>\n')
    with open(os.path.join(OUT, f"DECO_{name}.svg"), "w", encoding="utf-8") as f:
        f.write(text)


def rect(x, y, w, h, fill, r=0, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" {extra}/>'


def circle(cx, cy, r, fill, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" {extra}/>'


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" {extra}/>'


def path(d, fill="none", extra=""):
    return f'<path d="{d}" fill="{fill}" {extra}/>'


def text(x, y, s, size, fill, extra=""):
    return (f'<text x="{x}" y="{y}" font-family="IPAGothic" font-size="{size}" fill="{fill}" stroke="none" '
            f'text-anchor="middle" {extra}>{s}</text>')


def cup(x, y, c):
    return rect(x, y, 16, 14, c, 3) + path(f"M{x+16} {y+3} q7 0 7 5 q0 5 -7 5")


def jar(x, y, w, h, c, lid="#8b5a3c"):
    return rect(x, y + 6, w, h - 6, c, 4) + rect(x - 2, y, w + 4, 8, lid, 2)


def shelf(w, items):
    return rect(0, 44, w, 10, "#8b5a3c", 2) + path(f"M14 54 l8 12 M{w-14} 54 l-8 12") + items


# ---- 1982: a hand-written cardboard menu on the counter
svg("counter1_cardBoard", 76, 92,
    path("M10 90 L24 14 L52 14 L66 90", "#c9a27a") + rect(16, 6, 44, 60, "#f6ead2", 3) +
    text(38, 26, "本日の", 10, "#6b4226") + text(38, 42, "おすすめ", 10, "#c9553f") +
    path("M22 52 h32 M22 58 h24", extra='stroke-width="1.4"'))
# ---- wall shelves, one more every few years
svg("counter1_shelf2", 200, 70, shelf(200, cup(20, 30, "#ffffff") + cup(52, 30, "#f2a65a") + cup(84, 30, "#ffffff") +
                                          cup(116, 30, "#6fa8c0") + jar(150, 14, 26, 30, "#e8d2b0")))
svg("counter1_shelf3", 200, 70, shelf(200, jar(16, 8, 24, 36, "#f3c06b") + jar(48, 14, 24, 30, "#d98a6a") +
                                          jar(80, 10, 24, 34, "#a8c7a0") + rect(120, 18, 60, 26, "#fff8ec", 4) +
                                          text(150, 36, "COFFEE", 11, "#6b4226")))
svg("counter1_shelf4", 200, 70, shelf(200, "".join(
    rect(14 + i * 14, 6 + (i % 3) * 2, 12, 38 - (i % 3) * 2, c, 1) for i, c in
    enumerate(["#c9553f", "#2f5d7c", "#e0b040", "#3f7a4f", "#7a4a8a", "#c9553f", "#2f5d7c"])) +
    rect(120, 12, 26, 32, "#3f7a4f", 6) + rect(128, 4, 10, 10, "#3f7a4f", 2) +
    rect(156, 16, 26, 28, "#8b3a2a", 6) + rect(164, 8, 10, 10, "#8b3a2a", 2)))
# ---- 1989: a glass cake case at the counter's corner
svg("counter1_corner", 100, 84,
    rect(4, 60, 92, 20, "#8b5a3c", 3) + rect(8, 10, 84, 52, "#e8f4f6", 8, 'fill-opacity="0.8"') +
    ellipse(30, 50, 14, 6, "#ffffff") + rect(20, 36, 20, 14, "#f6d28a", 3) + path("M20 36 h20", extra='stroke="#c9553f"') +
    circle(30, 33, 3, "#c9553f") + ellipse(68, 50, 14, 6, "#ffffff") + rect(58, 38, 20, 12, "#7a4a2c", 3) +
    path("M14 16 l10 10", extra='stroke="#ffffff" stroke-width="3"'))
# ---- counter tools
svg("counter1_mill_1993", 46, 70,
    rect(8, 34, 30, 32, "#8b5a3c", 3) + rect(14, 46, 18, 8, "#6b4226", 2) + path("M10 34 L16 16 L30 16 L36 34 Z", "#c9a05a") +
    path("M23 16 v-8 h14", extra='stroke-width="3"') + circle(38, 8, 4, "#6b4226"))
svg("counter1_can_1997", 84, 56,
    rect(4, 14, 34, 40, "#c9553f", 5) + rect(2, 8, 38, 8, "#8b3a2a", 3) + rect(46, 18, 34, 36, "#2f5d7c", 5) +
    rect(44, 12, 38, 8, "#1f4058", 3) + rect(10, 26, 22, 14, "#fff8ec", 2) + rect(52, 28, 22, 14, "#fff8ec", 2))
svg("counter1_siphon_1999", 56, 110,
    rect(8, 98, 40, 10, "#6b4226", 3) + path("M28 98 v-10", extra='stroke-width="3"') +
    circle(28, 76, 16, "#e8f4f6", 'fill-opacity="0.85"') + path("M14 80 q14 12 28 0 v2 q-14 14 -28 0 Z", "#5a3418") +
    path("M22 60 L18 18 L38 18 L34 60 Z", "#e8f4f6", 'fill-opacity="0.85"') + rect(16, 12, 24, 8, "#8b5a3c", 2) +
    path("M28 60 v6", extra='stroke-width="3"') + path("M40 30 h10 v60 h-12", extra='stroke-width="2"'))
svg("counter1_weighing_2004", 60, 46,
    rect(4, 30, 52, 14, "#e6e6e6", 4) + rect(18, 34, 24, 6, "#6fa8c0", 2) + rect(10, 20, 40, 10, "#c8c8c8", 3) +
    ellipse(30, 18, 24, 5, "#f2f2f2"))
svg("counter1_bottle_2008", 72, 74,
    rect(6, 24, 18, 48, "#c98a3a", 5) + rect(10, 10, 10, 16, "#c98a3a", 2) + rect(8, 4, 14, 8, "#333333", 2) +
    rect(28, 30, 18, 42, "#8a2a3a", 5) + rect(32, 16, 10, 16, "#8a2a3a", 2) + rect(30, 10, 14, 8, "#333333", 2) +
    rect(50, 20, 18, 52, "#d9c27a", 5) + rect(54, 6, 10, 16, "#d9c27a", 2) + rect(52, 2, 14, 6, "#333333", 2) +
    rect(8, 40, 14, 14, "#fff8ec", 2) + rect(30, 46, 14, 12, "#fff8ec", 2) + rect(52, 38, 14, 14, "#fff8ec", 2))
svg("counter1_signboard_2009", 70, 100,
    path("M8 98 L20 8 M62 98 L50 8", extra='stroke-width="4" stroke="#8b5a3c"') + rect(10, 6, 50, 62, "#2f3a34", 4) +
    rect(10, 6, 50, 62, "none", 4, 'stroke="#8b5a3c" stroke-width="4"') +
    text(35, 26, "本日の", 10, "#ffffff") + text(35, 42, "ケーキ", 11, "#f6d28a") +
    path("M20 52 q15 -8 30 0", extra='stroke="#f3a7a0" stroke-width="2"'))
svg("counter1_vase_2011", 50, 84,
    path("M16 50 q-8 14 0 32 h18 q8 -18 0 -32 Z", "#6fa8c0") +
    path("M25 50 q-2 -20 -12 -32 M25 50 q2 -24 10 -36 M25 50 q0 -18 0 -30", extra='stroke="#3f7a4f" stroke-width="2.5"') +
    circle(13, 16, 7, "#f3a7a0") + circle(35, 12, 7, "#f6d28a") + circle(25, 18, 6, "#ffffff"))
svg("counter1_manekiCat_2014", 60, 72,
    ellipse(30, 56, 22, 16, "#ffffff") + circle(30, 30, 18, "#ffffff") + path("M14 20 l2 -14 l10 8 M46 20 l-2 -14 l-10 8", "#ffffff") +
    path("M46 38 q10 -6 8 -22", "#ffffff", 'stroke-width="2.2"') + circle(54, 14, 5, "#ffffff") +
    circle(24, 28, 2, L) + circle(36, 28, 2, L) + path("M27 35 q3 3 6 0") + rect(22, 46, 16, 4, "#c9553f", 2) +
    circle(30, 52, 4, "#f6d28a") + path("M18 18 l4 -8 l4 6 Z", "#f3a7a0", 'stroke="none"'))
svg("photo_2017", 70, 64,
    path("M16 62 L24 40 M54 62 L46 40", extra='stroke-width="3" stroke="#8b5a3c"') + rect(4, 4, 62, 48, "#8b5a3c", 3) +
    rect(10, 10, 50, 36, "#f6e7cf") + rect(10, 30, 50, 16, "#6fa8c0", 0, 'stroke="none"') +
    circle(26, 26, 5, "#f2c8a0") + rect(21, 31, 10, 12, "#c9553f", 3) + circle(42, 24, 5, "#f2c8a0") +
    rect(37, 29, 10, 14, "#ffffff", 3) + path("M37 22 q5 -6 10 0", "#cccccc"))
# ---- on the walls and the floor
svg("pictureFrame_1991", 104, 82,
    rect(4, 4, 96, 74, "#c9a05a", 3) + rect(12, 12, 80, 58, "#f9dcae") + rect(12, 44, 80, 26, "#6fa8c0", 0, 'stroke="none"') +
    circle(52, 44, 12, "#f2a65a", 'stroke="none"') + path("M12 44 h80", extra='stroke="#8fc0d4" stroke-width="2"') +
    path("M20 54 h16 M56 60 h24", extra='stroke="#ffffff" stroke-width="2"'))
svg("partition_1992", 60, 250,
    rect(4, 4, 52, 242, "#a06d4b", 3) + "".join(path(f"M10 {16 + i * 24} h40", extra='stroke="#6b4226" stroke-width="3"')
                                                   for i in range(10)) +
    path("M30 8 v236", extra='stroke="#6b4226" stroke-width="3"'))
svg("foliagePlant_1994", 90, 150,
    path("M26 110 L30 146 H60 L64 110 Z", "#c9553f") + rect(22, 104, 46, 10, "#a63f2e", 3) +
    "".join(path(d, "#5f9a5a") for d in ["M45 106 q-40 -20 -36 -70 q20 30 36 70", "M45 106 q40 -24 34 -78 q-22 36 -34 78",
                                          "M45 106 q-6 -50 0 -100 q10 50 0 100", "M45 106 q-26 -30 -20 -56 q14 20 20 56"]) +
    path("M45 106 q-20 -40 -26 -60 M45 106 q24 -40 28 -62", extra='stroke="#3f7a4f" stroke-width="1.6"'))
svg("roundPictureFrame_2001", 84, 84,
    circle(42, 42, 38, "#8b5a3c") + circle(42, 42, 30, "#fff3d6") + path("M22 50 q20 -24 40 0", "#a8c7a0", 'stroke="none"') +
    circle(34, 34, 6, "#f3a7a0", 'stroke="none"') + circle(50, 30, 5, "#f6d28a", 'stroke="none"') + path("M42 4 v-0"))
svg("coloredPaper_2006", 64, 76,
    rect(4, 4, 56, 68, "#e8c87a", 3) + rect(9, 9, 46, 58, "#fffdf4") +
    path("M18 20 q10 -8 16 4 q6 12 14 0 M20 36 q10 10 24 -4 M22 50 l18 6", extra='stroke="#333333" stroke-width="2.4"') +
    rect(40, 54, 10, 10, "#c9553f", 1, 'stroke="none"'))
# ---- the floor of the first years: a checked linoleum
svg("floor_1982", 640, 300, rect(0, 0, 640, 300, "#d8c6a4", 0, 'stroke="none"') + "".join(
    rect(x * 40, y * 40, 40, 40, "#c4ae88", 0, 'stroke="none"') for y in range(8) for x in range(16) if (x + y) % 2 == 0))


# ---- the piano cats
def cat(body, patch, eyes_closed=False, curled=False):
    if curled:
        return (ellipse(44, 44, 36, 18, body) + circle(22, 36, 14, body) + path("M12 28 l2 -12 l8 8 M28 26 l2 -12 l6 10", body) +
                path("M16 38 q3 2 6 0 M24 38 q3 2 6 0") + path("M76 48 q8 -2 4 -12", body) + ellipse(56, 40, 10, 6, patch, 'stroke="none"'))
    eye = (path("M15 29 q3 2 6 0 M25 29 q3 2 6 0") if eyes_closed else circle(18, 29, 2, L) + circle(28, 29, 2, L))
    return (ellipse(46, 46, 26, 16, body) + circle(23, 30, 14, body) + path("M12 22 l2 -13 l8 8 M30 17 l4 -10 l4 11", body) +
            eye + path("M21 35 q2 2 4 0") + path("M70 48 q14 -10 8 -30", body, 'stroke-width="2.2"') +
            ellipse(50, 40, 10, 7, patch, 'stroke="none"'))


svg("pianos_cat_1999", 90, 66, cat("#f6e7cf", "#f2a65a"))
svg("pianos_cat_2007", 90, 66, cat("#ffffff", "#333333"))
svg("pianos_cat_2014", 90, 66, cat("#bdbdbd", "#8e8e8e", curled=True))
print("wrote", len([f for f in os.listdir(OUT) if f.endswith(".svg")]), "pictures to", os.path.normpath(OUT))
