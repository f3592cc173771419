#!/usr/bin/env python3
"""Writes assets/library/story.json: the art of the story screens (story popup, text windows, picture frame,
places by decade, persons, plates, covers, backlog, sub-story offer, failure message, list of characters and
its cards, prologue). Persons are drawn from a trait table keyed by their given name (so that a person keeps
face, hair and signature item across the rows of the person table, also after a change of family name) and
aged by year from the person table: children are smaller, hair greys from 55 and whitens from 70.

Run from the repository root: python3 tools/storyart/make_story_art.py
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "library", "story.json")

INK = "#4a3428"
CREAM = "#f8ecd6"
WALL = "#f3e3c7"
WOOD = "#8b5a3c"
WOOD_DARK = "#6b4226"
BRICK = "#c9553f"
SEA = "#6fa8c0"
SUNSET = "#f2a65a"
FONT = "maru"


def rect(x, y, w, h, fill, alpha=1, line=None):
    c = []
    if line:
        c.append(["lineStyle", line[0], line[1]])
    else:
        c.append(["lineStyle"])
    c += [["beginFill", fill, alpha], ["drawRect", x, y, w, h], ["endFill"]]
    return c


def rrect(x, y, w, h, r, fill, alpha=1, line=None):
    c = [["lineStyle", line[0], line[1]] if line else ["lineStyle"]]
    c += [["beginFill", fill, alpha], ["drawRoundRect", x, y, w, h, r], ["endFill"]]
    return c


def circle(x, y, r, fill, alpha=1, line=None):
    c = [["lineStyle", line[0], line[1]] if line else ["lineStyle"]]
    c += [["beginFill", fill, alpha], ["drawCircle", x, y, r], ["endFill"]]
    return c


def ellipse(x, y, w, h, fill, alpha=1, line=None):
    c = [["lineStyle", line[0], line[1]] if line else ["lineStyle"]]
    c += [["beginFill", fill, alpha], ["drawEllipse", x, y, w, h], ["endFill"]]
    return c


def poly(points, fill, alpha=1, line=None):
    c = [["lineStyle", line[0], line[1]] if line else ["lineStyle"]]
    c.append(["beginFill", fill, alpha])
    c.append(["moveTo", points[0][0], points[0][1]])
    for p in points[1:]:
        c.append(["lineTo", p[0], p[1]])
    c.append(["lineTo", points[0][0], points[0][1]])
    c.append(["endFill"])
    return c


def stroke(points, width, colour):
    c = [["lineStyle", width, colour], ["moveTo", points[0][0], points[0][1]]]
    for p in points[1:]:
        c.append(["lineTo", p[0], p[1]])
    c.append(["lineStyle"])
    return c


def shape(cmds, name="", x=0, y=0, visible=True):
    ch = {"kind": "shape", "shape": cmds, "x": x, "y": y}
    if name:
        ch["name"] = name
    if not visible:
        ch["visible"] = False
    return ch


def text(name, x, y, w, h, size, colour, txt="", align="left", multiline=False, html=None, font=FONT, leading=None):
    t = {"width": w, "height": h, "font": font, "size": size, "color": colour, "align": align}
    if leading is not None:
        t["leading"] = leading
    if html is not None:
        t["html"] = html
    else:
        t["text"] = txt
    if multiline:
        t["multiline"] = True
    ch = {"kind": "text", "x": x, "y": y, "text": t}
    if name:
        ch["name"] = name
    return ch


def sym(symbol, name="", x=0, y=0, visible=True, scale=None):
    ch = {"kind": "symbol", "symbol": symbol, "x": x, "y": y}
    if name:
        ch["name"] = name
    if not visible:
        ch["visible"] = False
    if scale is not None:
        ch["scale"] = scale
    return ch


symbols = {}

# ---------------------------------------------------------------- places (picture band: -320..320 x -200..200)


SKIES = {"day": ("#bfe3f0", "#e6f4f7", SEA), "evening": ("#f0a36a", "#f8d49a", "#b0728a"),
         "night": ("#22325a", "#3d4f7c", "#2c4a6e")}


def sky_lights(c, time, x0, x1, y0):
    """Sun, clouds, evening sun or moon and stars in a sky from x0 to x1 whose top is y0."""
    w = x1 - x0
    if time == "night":
        c += circle(x0 + w * 0.85, y0 + 38, 16, "#f6efc8")
        for k in range(5):
            c += circle(x0 + w * (0.1 + 0.15 * k), y0 + 28 + (k % 2) * 20, 2, "#fff8d8")
    elif time == "evening":
        c += circle(x0 + w * 0.78, y0 + 150, 30, "#f26b3a", 0.95)
        c += ellipse(x0 + w * 0.1, y0 + 40, 90, 14, "#f9c7a0", 0.8)
    else:
        c += circle(x0 + w * 0.88, y0 + 38, 18, SUNSET, 0.9)
        c += ellipse(x0 + w * 0.15, y0 + 28, 70, 18, "#ffffff", 0.85)
        c += ellipse(x0 + w * 0.4, y0 + 18, 50, 14, "#ffffff", 0.8)


def cafe(time):
    sky_top, sky_low, sea = SKIES[time]
    night = time == "night"
    wall = {"day": WALL, "evening": "#f0d3ae", "night": "#c9b48f"}[time]
    c = rect(-320, -200, 640, 400, wall)
    # the big window onto the sea
    c += rrect(-250, -178, 330, 200, 10, sky_top, 1, (4, WOOD_DARK))
    c += rect(-246, -110, 322, 40, sky_low)
    c += rect(-246, -70, 322, 88, sea)
    c += stroke([(-246, -70), (76, -70)], 2, "#6c7fa8" if night else "#e9f3f6")
    sky_lights(c, time, -246, 76, -178)
    c += rect(-88, -178, 6, 200, WOOD_DARK)
    # shelf with cups behind the master
    c += rect(120, -120, 190, 10, WOOD)
    for i, col in enumerate(["#ffffff", BRICK, "#ffffff", SEA]):
        c += rrect(132 + i * 44, -150, 28, 30, 6, col, 1, (2, INK))
    c += rect(120, -40, 190, 10, WOOD)
    for i in range(5):
        c += rrect(130 + i * 36, -80, 22, 40, 4, ["#7a3b2e", "#3f6b4a", "#b5651d", "#2f4f8f", "#8b5a8c"][i], 1, (2, INK))
    # lamp, lit after dark
    c += stroke([(-80, -200), (-80, -186)], 2, INK)
    c += poly([(-104, -160), (-56, -160), (-68, -186), (-92, -186)], "#ffd77a" if time != "day" else "#f6d28b", 1, (2, INK))
    if time != "day":
        c += circle(-80, -150, 60, "#ffe7a0", 0.25)
    # floor strip
    c += rect(-320, 160, 640, 40, WOOD_DARK)
    return c


def street(time):
    """The shopping street towards the sea: shop fronts on both sides, the sea at its end."""
    sky_top, sky_low, sea = SKIES[time]
    c = rect(-320, -200, 640, 400, sky_top)
    c += rect(-320, -80, 640, 40, sky_low)
    sky_lights(c, time, -320, 320, -200)
    c += rect(-120, -60, 240, 40, sea)
    lit = time != "day"
    for side in (-1, 1):
        for k in range(3):
            x = side * (130 + k * 70) - (60 if side > 0 else 0)
            h = 170 + k * 30
            col = ["#e8d2b0", "#d9b89a", "#efe0c4"][k]
            c += rect(x, 60 - h, 60, h + 40, col, 1, (2, INK))
            c += rect(x + 8, 40 - h * 0.5, 44, 36, "#ffe7a0" if lit else "#bcd8e4", 1, (2, INK))
            c += rect(x, 60 - h, 60, 12, [BRICK, SEA, SUNSET][k], 1, (2, INK))
    # the road and its lamps
    c += poly([(-320, 200), (320, 200), (120, -20), (-120, -20)], "#b9ab96")
    c += stroke([(0, 200), (0, -20)], 3, "#e8dcc6")
    for x in (-170, 170):
        c += stroke([(x, 200), (x, -40)], 4, INK)
        c += circle(x, -46, 10, "#ffe7a0" if lit else "#f3ead6", 1, (2, INK))
        if lit:
            c += circle(x, -46, 36, "#ffe7a0", 0.3)
    return c


def room(time):
    """A small room at home: tatami, a low table, a window and a bare bulb."""
    sky_top, sky_low, sea = SKIES[time]
    c = rect(-320, -200, 640, 400, "#e9d8b4" if time == "day" else "#cdb68c")
    c += rrect(-220, -170, 200, 150, 6, sky_top, 1, (4, WOOD_DARK))
    sky_lights(c, time, -216, -24, -166)
    c += rect(-122, -170, 4, 150, WOOD_DARK) + rect(-220, -98, 200, 4, WOOD_DARK)
    c += rect(-320, 120, 640, 80, "#c9c08a")
    for x in range(-320, 320, 80):
        c += stroke([(x, 120), (x, 200)], 2, "#a89e6a")
    c += rect(140, -200, 4, 70, INK) + circle(142, -122, 14, "#fff3c4", 1, (2, INK))
    if time != "day":
        c += circle(142, -122, 90, "#fff3c4", 0.22)
    c += rect(60, -10, 220, 60, "#e2c79a", 1, (2, INK))  # a chest of drawers
    return c


for place_name, draw in (("cafe", cafe), ("street", street), ("room", room)):
    for time in ("day", "evening", "night"):
        symbols["StoryPlace_%s_%s" % (place_name, time)] = {"children": [shape(draw(time))]}


def rain(x0, y0, w, h, heavy, cafe=False):
    """An overcast sky over sun and moon, then the streaks. Over the café's window the window's middle bar and
    the lamp that hangs in front of it stay clear: the rain is outside."""
    def tint(ax, ay, aw, ah):
        return rect(ax, ay, aw, min(ah, y0 + h * 0.55 - ay), "#8d99a5", 0.92) + \
            rect(ax, ay, aw, y0 + h - ay, "#5d6b7a", 0.35 if heavy else 0.25)
    lamp_low = -156  # the lamp shade's lower edge
    if cafe:
        c = tint(x0, y0, -106 - x0, h) + tint(-106, lamp_low, 18, h) + tint(-82, lamp_low, 28, h) + \
            tint(-54, y0, x0 + w + 54, h)
    else:
        c = tint(x0, y0, w, h)

    def clear(x, y):
        return not cafe or not (-92 <= x <= -78 or (-110 <= x <= -50 and y < lamp_low))
    k = 0
    for y in range(int(y0) + 6, int(y0 + h) - 10, 22):
        for x in range(int(x0) + (k % 2) * 11, int(x0 + w) - 6, 22 if heavy else 30):
            if clear(x, y) and clear(x - 4, y + 12):
                c += stroke([(x, y), (x - 4, y + 12)], 2, "#e6eef5")
        k += 1
    return c


# rain over the café's window, or over the whole outside place; a storm adds wind-bent trees
symbols["StoryWeather_rain_cafe"] = {"children": [shape(rain(-246, -174, 322, 192, False, True))]}
symbols["StoryWeather_storm_cafe"] = {"children": [shape(rain(-246, -174, 322, 192, True, True) + stroke([(-200, 18), (-170, -60), (-130, -90)], 5, "#3f5a3a"))]}
for place_name in ("street", "room"):
    box = (-320, -200, 640, 400) if place_name == "street" else (-216, -166, 192, 142)
    symbols["StoryWeather_rain_" + place_name] = {"children": [shape(rain(*box, False))]}
    symbols["StoryWeather_storm_" + place_name] = {"children": [shape(rain(*box, True))]}


def signboard():
    """千夏's sign: waves, the evening sun and a coffee cup, 「喫茶汐見亭」; leaning on the counter between the guest
    and the master, where neither hides it."""
    dx = 250
    c = rrect(-312 + dx, -10, 150, 130, 8, "#f8ecd6", 1, (4, WOOD_DARK))
    c += circle(-250 + dx, 40, 22, "#f26b3a")
    c += rect(-304 + dx, 40, 134, 36, SEA)
    for x in range(-304 + dx, -176 + dx, 26):
        c += [["lineStyle", 3, "#ffffff"], ["moveTo", x, 52], ["curveTo", x + 6, 44, x + 13, 52],
              ["curveTo", x + 19, 60, x + 26, 52], ["lineStyle"]]
    c += rrect(-206 + dx, 78, 26, 20, 6, "#ffffff", 1, (2, INK))
    return {"children": [shape(c), text("", -306 + dx, -4, 138, 30, 22, WOOD_DARK, "喫茶汐見亭", align="center")]}


def photo():
    """A snapshot pinned on the wall beside the window, under the clock: the two in front of the café's sign."""
    c = rect(-316, -112, 62, 54, "#ffffff", 1, (2, INK))
    c += rect(-312, -108, 54, 38, "#bfe3f0")
    c += rect(-308, -105, 46, 11, "#f8ecd6", 1, (1, WOOD_DARK))
    c += circle(-297, -82, 6, "#f2c9a0") + rect(-303, -76, 12, 6, "#fbf8f2")
    c += circle(-273, -82, 6, "#f7d6b8") + rect(-279, -76, 12, 6, "#e8b422")
    c += circle(-285, -112, 3, BRICK)  # the pin
    return {"children": [shape(c)]}


symbols["StoryProp_signboard"] = signboard()
symbols["StoryProp_photo"] = photo()


def props(decade):
    c = []
    if decade == "1980":
        # wall clock and a pink dial telephone on the shelf end
        c += circle(-290, -150, 20, "#ffffff", 1, (3, WOOD_DARK))
        c += stroke([(-290, -150), (-290, -162)], 2, INK) + stroke([(-290, -150), (-281, -150)], 2, INK)
        c += rrect(270, -58, 36, 18, 6, "#f08fb0", 1, (2, INK))
        c += rrect(-316, 40, 60, 70, 4, "#e05a4e", 1, (2, INK))  # a bold 80s poster
        c += circle(-286, 70, 16, "#f6d28b")
    elif decade == "1990":
        # a box television on a bracket and a pastel poster
        c += rect(-318, -190, 6, 40, WOOD_DARK)
        c += rrect(-312, -200, 60, 46, 6, "#6b6b6b", 1, (2, INK))
        c += rrect(-306, -195, 46, 34, 4, "#9cc9d6")
        c += rrect(-316, 40, 60, 70, 4, "#b7d7e8", 1, (2, INK))
        c += circle(-286, 70, 14, "#f7c6d9")
    elif decade == "2000":
        # a flat screen and a plant; a flyer with a mobile phone
        c += rrect(-316, -196, 64, 40, 4, "#2b2b2b", 1, (2, INK))
        c += rrect(-312, -192, 56, 32, 2, "#5b7c99")
        c += rrect(-316, 40, 60, 70, 4, "#efe6d2", 1, (2, INK))
        c += rrect(-296, 52, 20, 40, 4, "#8a8a8a", 1, (2, INK))
    else:
        # pendant lights, a tablet menu stand and a trailing plant
        c += rrect(-316, 40, 60, 70, 4, "#d9d2c5", 1, (2, INK))
        c += rrect(-300, 50, 28, 44, 4, "#3a3a3a")
        c += rrect(-296, 54, 20, 34, 2, "#9fd3c7")
        for i in range(3):
            c += circle(-300 + i * 16, -188 + i * 6, 10, "#5f8f4e")
    symbols["StoryProps_" + decade] = {"children": [shape(c)]} if c else {"children": []}


for d in ["1980", "1990", "2000", "2010"]:
    props(d)


def counter(decade):
    top, front = {"1980": (WOOD, WOOD_DARK), "1990": ("#9a6a48", "#71492f"), "2000": ("#a57a55", "#7b5638"),
                  "2010": ("#b08a66", "#806244")}[decade]
    c = rect(-320, 120, 640, 14, top, 1, (2, INK))
    c += rect(-320, 134, 640, 66, front)
    for i in range(9):
        c += stroke([(-320 + i * 80, 140), (-320 + i * 80, 200)], 2, INK)
    symbols["StoryCounter_" + decade] = {"children": [shape(c)]}


for d in ["1980", "1990", "2000", "2010"]:
    counter(d)

symbols["StoryCoverBlack"] = {"children": [shape(rect(-320, -200, 640, 400, "#1a120c"))]}
symbols["StoryCoverWhite"] = {"children": [shape(rect(-320, -200, 640, 400, "#fffaf0"))]}
# The blackout: the room goes dark but for the candle on the counter (placed at slot 1's x).
symbols["StorySpotlight"] = {"children": [shape(
    [["lineStyle"], ["beginGradientFill", "radial", ["#fff1c0", "#3a2a1e", "#120c08"], [0.15, 0.7, 0.86], [0, 120, 255],
                     [520, 440, 0, -260 + 40, -220 + 90]],
     ["drawRect", -170, -200, 640, 400], ["endFill"]] +
    rect(30, 96, 10, 24, "#f8ecd6", 1, (2, INK)) + ellipse(29, 80, 12, 18, "#ffcc55") + ellipse(31, 86, 6, 9, "#fff6d8"))]}

# ---------------------------------------------------------------- persons

FEMALE = {"千夏", "さやか", "ひより", "ことね", "葵", "由紀", "ひかり", "ハナ", "麗子", "春美", "ミカ", "美咲"}
HAIR = ["#2b1d14", "#4a2f1f", "#6b4226", "#8b5a3c", "#1f1a17", "#5c3a21"]
STYLES_M = ["short", "spiky", "side", "cap", "short"]
STYLES_F = ["long", "bob", "bun", "pony", "long"]
ITEMS = ["scarf", "glasses", "tie", "none", "camera", "bow", "necklace"]
SKIN = ["#f6d7bd", "#f1c9a5", "#e9bb93", "#f8dcc6"]


def colours():
    out = {}
    path = os.path.join(ROOT, "textfile", "CharacterColorCodeData.txt")
    with open(path, encoding="utf-8") as f:
        for line in f.read().replace("\r\n", "\n").replace("\r", "\n").split("\n")[1:]:
            cells = line.split("\t")
            if len(cells) >= 2 and cells[0]:
                out[cells[0]] = cells[1].strip()
    return out


def persons():
    out = []
    path = os.path.join(ROOT, "textfile", "KeyPersonProfileData.txt")
    with open(path, encoding="utf-8") as f:
        for line in f.read().replace("\r\n", "\n").replace("\r", "\n").split("\n")[1:]:
            cells = line.split("\t")
            if len(cells) >= 6 and cells[0].strip().isdigit():
                out.append((int(cells[0]), int(cells[1]), cells[2].strip(), int(cells[5]) if cells[5].strip().isdigit() else 1000))
    return out


def stable(s):
    h = 0
    for ch in s:
        h = (h * 131 + ord(ch)) % 1000003
    return h


def mix(a, b, t):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def figure(given, age, colour, master=False, dirad=False):
    h = stable(given)
    female = given in FEMALE or dirad
    skin = SKIN[h % len(SKIN)]
    hair = HAIR[(h // 7) % len(HAIR)]
    if age >= 70:
        hair = "#e8e4de"
    elif age >= 55:
        hair = mix(hair, "#bdb8b0", 0.65)
    elif master and age >= 45:
        hair = mix(hair, "#9a948c", 0.35)
    style = (STYLES_F if female else STYLES_M)[(h // 11) % 5]
    item = ITEMS[(h // 13) % len(ITEMS)]
    if master:
        style, item = "side", "apron"
    if dirad:
        style, item, hair = "long", "bow", "#c8a060"
    scale = 1.0
    if age < 1000 and age < 13:
        scale = 0.62 + age * 0.025
    elif age < 1000 and age < 17:
        scale = 0.9
    clothes = colour
    dark = mix(clothes, "#000000", 0.3)
    c = []
    hy = -262  # head centre
    # torso and arms
    c += rrect(-56, -214, 112, 214, 30, clothes, 1, (3, INK))
    c += rrect(-74, -200, 28, 130, 14, dark, 1, (3, INK))
    c += rrect(46, -200, 28, 130, 14, dark, 1, (3, INK))
    if item == "apron" or master:
        c += rrect(-40, -170, 80, 170, 10, "#fbf6ea", 1, (2, INK))
        c += stroke([(-40, -168), (-22, -206)], 3, "#fbf6ea") + stroke([(40, -168), (22, -206)], 3, "#fbf6ea")
    if item == "tie":
        c += poly([(-8, -210), (8, -210), (12, -150), (0, -136), (-12, -150)], BRICK, 1, (2, INK))
    if item == "scarf":
        c += rrect(-46, -220, 92, 22, 10, SUNSET, 1, (2, INK))
        c += rrect(14, -206, 20, 60, 8, SUNSET, 1, (2, INK))
    if item == "necklace":
        c += stroke([(-24, -210), (0, -188), (24, -210)], 2, "#f1e2a0")
    if item == "camera":
        c += rrect(-30, -160, 60, 38, 6, "#3a3a3a", 1, (2, INK)) + circle(0, -141, 11, "#9fb8c8", 1, (2, INK))
    # neck, back hair, head
    if style in ("long", "pony") or dirad:
        c += rrect(-50, hy - 20, 100, 110 if style == "long" else 70, 30, hair, 1, (3, INK))
    c += rect(-12, hy + 36, 24, 24, skin)
    c += circle(0, hy, 46, skin, 1, (3, INK))
    # hair on top
    if style == "short":
        c += poly([(-47, hy - 4), (-40, hy - 38), (0, hy - 52), (40, hy - 38), (47, hy - 4), (30, hy - 26), (-30, hy - 26)], hair, 1, (3, INK))
    elif style == "spiky":
        c += poly([(-48, hy - 2), (-44, hy - 40), (-26, hy - 60), (-10, hy - 44), (6, hy - 64), (20, hy - 44), (40, hy - 56), (48, hy - 4), (24, hy - 28), (-24, hy - 28)], hair, 1, (3, INK))
    elif style == "side":
        c += poly([(-48, hy + 2), (-44, hy - 36), (-6, hy - 54), (38, hy - 42), (48, hy - 8), (34, hy - 24), (-14, hy - 30), (-34, hy - 14)], hair, 1, (3, INK))
    elif style == "cap":
        c += poly([(-48, hy - 10), (-40, hy - 44), (0, hy - 56), (40, hy - 44), (48, hy - 10)], "#2f4f8f", 1, (3, INK))
        c += rrect(-6, hy - 20, 70, 12, 6, "#2f4f8f", 1, (2, INK))
    elif style in ("long", "bob", "pony"):
        c += poly([(-50, hy + 10), (-46, hy - 34), (0, hy - 54), (46, hy - 34), (50, hy + 10), (34, hy - 22), (0, hy - 32), (-34, hy - 22)], hair, 1, (3, INK))
        if style == "bob":
            c += rrect(-52, hy - 20, 22, 60, 10, hair, 1, (3, INK)) + rrect(30, hy - 20, 22, 60, 10, hair, 1, (3, INK))
        if style == "pony":
            c += circle(44, hy - 30, 16, hair, 1, (3, INK))
    elif style == "bun":
        c += circle(0, hy - 56, 20, hair, 1, (3, INK))
        c += poly([(-48, hy), (-42, hy - 36), (0, hy - 50), (42, hy - 36), (48, hy), (30, hy - 24), (-30, hy - 24)], hair, 1, (3, INK))
    if item == "bow" or dirad:
        c += poly([(-30, hy - 46), (-6, hy - 40), (-30, hy - 30)], BRICK, 1, (2, INK)) + poly([(18, hy - 46), (-6, hy - 40), (18, hy - 30)], BRICK, 1, (2, INK))
    # face
    c += circle(-16, hy + 4, 4.5, INK) + circle(16, hy + 4, 4.5, INK)
    c += circle(-26, hy + 18, 7, "#f2a0a0", 0.5) + circle(26, hy + 18, 7, "#f2a0a0", 0.5)
    c += [["lineStyle", 3, INK], ["moveTo", -10, hy + 22], ["curveTo", 0, hy + 30, 10, hy + 22], ["lineStyle"]]
    if item == "glasses" or (age >= 55 and age < 1000):
        c += [["lineStyle", 3, "#5a4636"], ["drawCircle", -16, hy + 4, 11], ["drawCircle", 16, hy + 4, 11],
              ["moveTo", -5, hy + 4], ["lineTo", 5, hy + 4], ["lineStyle"]]
    if age >= 60 and age < 1000:
        c += stroke([(-28, hy - 10), (-18, hy - 12)], 2, "#b88f73") + stroke([(18, hy - 12), (28, hy - 10)], 2, "#b88f73")
    return {"children": [dict(shape(c), scale=scale)]}


cols = colours()
for no, year, name, age in persons():
    given = name.split(" ")[-1]
    colour = None
    for key, col in cols.items():
        if key and (key == given or key in name):
            colour = col
    master = name == "日向 誠一"
    if master:
        colour = cols.get("マスター", "#3b7960")
    if not colour:
        colour = ["#7a8fb0", "#b07a8f", "#8fb07a", "#b0a07a"][stable(given) % 4]
    symbols["StoryFigure_%d" % no] = figure(given, age, colour, master=master)
symbols["StoryFigure_dirad"] = figure("ディラッド", 20, "#f0e6ff", dirad=True)
symbols["StoryFigure_guest"] = figure("客", 30, "#9a8f80")
symbols["StoryFigure_empty"] = {"children": []}  # a slot without a person

# ---------------------------------------------------------------- picture frame


def bar(top):
    y = -36 if top else 0
    c = rect(-320, y, 640, 36, "#3b2a20")
    c += stroke([(-320, y + (34 if top else 2)), (320, y + (34 if top else 2))], 3, SUNSET)
    children = [shape(c)]
    if not top:
        children.append(text("txt_year", 120, 4, 190, 30, 22, CREAM, "", align="right"))
    return {"children": children}


symbols["StoryBarTop"] = bar(True)
symbols["StoryBarBottom"] = bar(False)
symbols["StoryEmpty"] = {"base": "Sprite", "children": []}
symbols["ConversationPicture"] = {"class": "ConversationPicture", "children": [
    sym("StoryEmpty", "mc_pictureArea"),
    shape(rect(-320, -200, 640, 400, "#ffffff"), "mc_mask"),
    sym("StoryBarTop", "mc_topBar", 0, -200),
    sym("StoryBarBottom", "mc_buttomBar", 0, 200),
]}

# ---------------------------------------------------------------- text windows


def word_end():
    tri = shape(poly([(-10, -6), (10, -6), (0, 8)], SUNSET, 1, (2, INK)), "mc_triangular")
    return {"frames": 20, "children": [tri]}


symbols["StoryWordEnd"] = word_end()


def text_frame(op):
    children = []
    if op:
        c = rrect(0, 0, 600, 260, 24, "#fbf3e2", 0.96, (4, WOOD_DARK))
        c += rrect(10, 10, 580, 240, 18, "#fbf3e2", 0, (2, SUNSET))
        children.append(shape(c))
        children.append(text("txt_name", 30, 16, 300, 36, 24, INK, ""))
        children.append(text("txt_body", 30, 58, 540, 176, 26, INK, "", multiline=True, leading=10))
        children.append(sym("StoryWordEnd", "mc_wordEnd", 566, 232))
    else:
        c = rrect(0, 30, 600, 270, 24, "#fffaf0", 0.97, (4, WOOD_DARK))
        children.append(shape(c))
        children.append(shape(rrect(20, 0, 260, 56, 18, CREAM, 1, (3, WOOD_DARK)), "mc_namePlate"))
        children.append(text("txt_name", 34, 10, 236, 38, 26, INK, "", align="center"))
        children.append(text("txt_body", 30, 74, 540, 186, 27, INK, "", multiline=True, leading=10))
        children.append(sym("StoryWordEnd", "mc_wordEnd", 566, 274))
    return {"children": children}


symbols["StoryTextFrame"] = text_frame(False)
symbols["OpTextFrame"] = text_frame(True)
symbols["ScenarioTextWindow"] = {"class": "ScenarioTextWindow", "children": [sym("StoryTextFrame", "mc_frame", 20, 700)]}
symbols["OpTextWindow"] = {"class": "OpTextWindow", "children": [sym("OpTextFrame", "mc_frame", 20, 780)]}


def button(label, w=116, h=48, fill=BRICK, left=True, font_size=24):
    x0 = 0 if left else -w / 2
    c = rrect(x0 + 2, -h / 2 + 4, w, h, 20, "#000000", 0.18)
    c += rrect(x0, -h / 2, w, h, 20, fill, 1, (3, "#fff6e8"))
    return {"children": [shape(c), text("", x0, -h / 2 + (h - font_size * 1.4) / 2, w, font_size * 1.5, font_size, "#fff6e8", label, align="center")]}


symbols["StoryButtonLog"] = button("ログ", fill=WOOD)
symbols["StoryButtonSkip"] = button("スキップ", fill=WOOD)
symbols["StoryButtonPerson"] = button("人物", fill=WOOD)


def plate(name, w, h, size, colour, fill):
    return {"children": [shape(rrect(-w / 2, -h / 2, w, h, h / 2, fill, 1, (3, WOOD_DARK))),
                         text(name, -w / 2, -h / 2 + (h - size * 1.4) / 2, w, size * 1.5, size, colour, "", align="center")]}


symbols["StoryTypePlate"] = plate("txt_storyType", 300, 48, 24, "#fff6e8", BRICK)
symbols["StoryTitlePlate"] = plate("txt_storyTitle", 560, 64, 32, INK, CREAM)

# ---------------------------------------------------------------- popups


def cover(alpha=0.6):
    return shape(rect(0, -100, 640, 1400, "#1a120c", alpha), "mc_haikei")


def panel(w, h, title=None):
    c = rrect(-w / 2 + 4, -h / 2 + 8, w, h, 30, "#000000", 0.2)
    c += rrect(-w / 2, -h / 2, w, h, 30, "#fffaf0", 1, (5, WOOD_DARK))
    out = [shape(c)]
    if title:
        out.append(shape(rrect(-150, -h / 2 - 26, 300, 56, 26, BRICK, 1, (4, "#fff6e8"))))
        out.append(text("", -150, -h / 2 - 16, 300, 40, 28, "#fff6e8", title, align="center"))
    return out


def scroll_parts(x, y, h):
    return [shape(rrect(-4, 0, 8, h, 4, "#e6d6bc"), "mc_scrollBar", x, y),
            shape(rrect(-7, 0, 14, 80, 7, WOOD), "mc_scrollButton", x, y)]


symbols["StoryCloseButton"] = button("とじる", 200, 60, WOOD, left=False, font_size=28)
log_dialog = panel(580, 860, "ログ")
log_dialog.append({"kind": "symbol", "symbol": "StoryLogContainer", "name": "mc_container", "x": -260, "y": -380})
log_dialog.append(shape(rect(0, 0, 500, 680, "#ffffff"), "mc_mask", -260, -380))
log_dialog += scroll_parts(262, -380, 680)
log_dialog.append(sym("StoryCloseButton", "button_close", 0, 360))
symbols["StoryLogContainer"] = {"base": "Sprite", "children": [
    {"kind": "text", "name": "txt_log", "x": 0, "y": 0,
     "text": {"width": 500, "height": 40, "font": FONT, "size": 24, "color": INK, "multiline": True, "wordWrap": True, "text": ""}}]}
symbols["StoryLogDialog"] = {"children": log_dialog}
symbols["LogPop"] = {"class": "LogPop", "children": [cover(0.55), sym("StoryLogDialog", "mc_dialog", 320, 560)]}

sub_dialog = panel(560, 520, "サブストーリー")
sub_dialog.append(sym("StoryTypePlate", "", 0, -170))
sub_dialog.append(text("txt_storyType", -260, -188, 520, 36, 24, "#fff6e8", "", align="center"))
sub_dialog.append(text("txt_storyTitle", -260, -110, 520, 50, 32, INK, "", align="center"))
sub_dialog.append(text("", -250, -20, 500, 90, 24, INK, "動画を見ると、このお話の\nつづきが読めます。", align="center", multiline=True))
sub_dialog.append(sym("StorySubViewButton", "button_view", 0, 120))
sub_dialog.append(sym("StorySubDontButton", "button_dontSee", 0, 200))
symbols["StorySubViewButton"] = button("動画を見て読む", 360, 64, BRICK, left=False, font_size=28)
symbols["StorySubDontButton"] = button("読まない", 240, 56, "#8a7a6a", left=False, font_size=26)
symbols["StorySubDialog"] = {"children": sub_dialog}
symbols["SubStoryPop"] = {"class": "SubStoryPop", "children": [cover(), sym("StorySubDialog", "mc_dialog", 320, 560)]}

# list of characters and its card (540 x 230, origin at the centre)
card = [shape(rrect(-265, -108, 530, 216, 24, CREAM, 1, (3, WOOD_DARK))),
        shape(ellipse(-250, 60, 120, 30, "#e6d6bc")),
        {"kind": "symbol", "symbol": "StoryEmpty", "name": "mc_guest", "x": -190, "y": 84},
        {"kind": "text", "name": "txt_name", "x": -110, "y": -96, "text": {"width": 360, "height": 40, "font": FONT, "size": 28, "color": INK, "html": ""}},
        text("txt_year", -110, -54, 200, 30, 20, WOOD, ""),
        text("txt_profile", -110, -22, 366, 120, 21, INK, "", multiline=True)]
symbols["PersonProfileMC"] = {"class": "PersonProfileMC", "children": card}
list_dialog = panel(580, 900, "登場人物")
list_dialog.append({"kind": "symbol", "symbol": "StoryEmpty", "name": "mc_container", "x": -270 + 270, "y": -390})
list_dialog.append(shape(rect(-270, 0, 540, 700, "#ffffff"), "mc_mask", 0, -390))
list_dialog += scroll_parts(276, -390, 700)
list_dialog.append(sym("StoryCloseButton", "button_close", 0, 380))
symbols["StoryPersonDialog"] = {"children": list_dialog}
symbols["ListOfCharactersPop"] = {"class": "ListOfCharactersPop", "children": [cover(0.55), sym("StoryPersonDialog", "mc_dialog", 320, 560)]}

# the story popup
symbols["ConversationPop"] = {"class": "ConversationPop", "children": [
    shape(rect(0, -100, 640, 1400, "#2a1d15", 0.94), "mc_scenarioHaikei"),
    sym("ConversationPicture", "mc_conversationPicture", 320, 400),
    sym("StoryTypePlate", "mc_storyType", 320, 110),
    sym("StoryTitlePlate", "mc_storyTitle", 320, 168),
    sym("ScenarioTextWindow", "mc_textWindow"),
    sym("StoryButtonLog", "button_log", 240, 664),
    sym("StoryButtonSkip", "button_skip", 370, 664),
    sym("StoryButtonPerson", "button_person", 500, 664),
    sym("LogPop", "pop_log"),
]}

# the prologue: the café of the title (the same façade, promenade and sea), the evening before it opens
symbols["OpPop"] = {"class": "OpPop", "children": [sym("TitleHaikei", "mc_haikeiMC"),
                                                   shape(rect(0, -100, 640, 1400, "#2a1d15", 0.25)),
                                                   sym("OpTextWindow", "mc_textWindow")]}

# text in a list of children that accidentally produced nothing
for s in symbols.values():
    s["children"] = [c for c in s.get("children", []) if c]

with open(OUT, "w", encoding="utf-8") as f:
    json.dump({"symbols": symbols}, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("wrote", OUT, len(symbols), "symbols")

# ---------------------------------------------------------------- renders of the character generator
# Every person of a chapter picture (the chapter's key person, the persons of the chapter, the master of the
# year) is drawn standing by the character generator at the story's scale, in the chapter's year; the
# picture art uses these bitmaps ("TALK_CHAR_<person>_<year>") where they exist.
TALK_SCALE = 1.7


def table(name):
    with open(os.path.join(ROOT, "textfile", name), encoding="utf-8") as f:
        rows = f.read().replace("\r\n", "\n").replace("\r", "\n").split("\n")[1:]
    return [r.split("\t") for r in rows if r.strip()]


names = {no: name for no, year, name, age in persons()}
master_of = {int(r[0]): int(r[2]) for r in table("MasterShiftData.txt") if r[0].isdigit() and r[2].strip().isdigit()}
key_of = {r[0]: int(r[1]) for r in table("KeyPersonOrderData.txt") if len(r) > 1 and r[1].strip().isdigit()}
wanted = set()
for r in table("ScenarioChronologyData.txt"):
    if len(r) < 4:
        continue
    tag, year = r[2].strip(), int(r[1])
    master = master_of.get(year, 1)
    master_name = names.get(master, "")
    people = [key_of[tag]] if tag in key_of else []
    people += [int(p) for p in r[3].split(",") if p.strip().isdigit()]
    for p in people:
        if p != master and names.get(p) != master_name and p in names:
            wanted.add((p, year))
    if master in names:
        wanted.add((master, year))
# Persons a picture shows beyond the chapter's own list (the cast table of game/mc/talk/TalkPictureTraits.cpp).
wanted |= {(24, 1993)}  # 湊, four, at the stadium (1993_1_sub)
renders = [{"name": "TALK_CHAR_%d_%d" % (p, y), "person": p, "year": y, "pose": "stand", "scale": TALK_SCALE}
           for p, y in sorted(wanted)]
# Speakers without a person row who stand in a picture (the looks of game/mc/talk/TalkPictureTraits.cpp): their
# trait row and their age, drawn in every year they speak in.
LOOKS = {
    "pupil": ("子どもたち", 9, {"sex": "f", "hair": "twintail", "hairColor": "#2b1d14", "item": "randoseru", "itemColor": "#c9553f"}),
    "nao": ("ナオ", 16, {"sex": "f", "hair": "bob", "hairColor": "#6b4226", "eyes": "round", "item": "phone", "top": "#b8d8e8", "bottom": "#2f4a73"}),
    "takahashi": ("高橋", 17, {"sex": "m", "hair": "buzz", "hairColor": "#1f1a17", "face": "round", "item": "cap", "itemColor": "#2f4f8f", "top": "#f3f1ea", "bottom": "#f3f1ea"}),
    "ishii": ("石井", 17, {"sex": "m", "hair": "buzz", "hairColor": "#1f1a17", "face": "oval", "brows": "thick", "top": "#f3f1ea", "bottom": "#2f4f8f"}),
    "matsumoto": ("松本", 16, {"sex": "m", "hair": "spiky", "hairColor": "#2b1d14", "face": "long", "eyes": "narrow", "top": "#2f4f8f", "bottom": "#3b3f46"}),
    "emi": ("恵美", 36, {"sex": "f", "hair": "bun", "hairColor": "#3a2a1e", "face": "round", "item": "apron", "apronColor": "#3f6b4a", "top": "#d9b89a", "bottom": "#5b6a7f"}),
    "mayu": ("まゆ", 30, {"sex": "f", "hair": "long", "hairColor": "#4a2f1f", "eyes": "lashes", "item": "tote", "top": "#d9d4cc", "bottom": "#6b6259"}),
    "sora": ("そら", 4, {"sex": "m", "hair": "messy", "hairColor": "#2b1d14", "face": "round", "top": "#f2a65a", "bottom": "#3f5f8f"}),
    "shizue": ("静江", 76, {"sex": "f", "hair": "bun", "hairColor": "#3a2a1e", "face": "oval", "item": "necklace", "top": "#8b5a8c", "bottom": "#5a4636"}),
    "nanami": ("七海", 24, {"sex": "f", "hair": "ponytail", "hairColor": "#2b1d14", "eyes": "round", "item": "briefcase", "top": "#e9ecef", "bottom": "#3f4a52"}),
}
speaker_years = {}
cur = None
for f in sorted(os.listdir(os.path.join(ROOT, "textfile", "src"))):
    if not (f.startswith("scenario_") and f.endswith(".tsv")):
        continue
    with open(os.path.join(ROOT, "textfile", "src", f), encoding="utf-8") as fh:
        for line in fh.read().split("\n"):
            cells = line.split("\t")
            if not line.strip() or line.startswith("#") or len(cells) < 3:
                continue
            if cur is None:
                cur = cells[0]
            elif cells[0] == "end":
                cur = None
            elif cur[:4].isdigit():
                for sp in cells[1].split("&"):
                    speaker_years.setdefault(sp, set()).add(int(cur[:4]))
for look, (speaker, age, traits) in sorted(LOOKS.items()):
    for y in sorted(speaker_years.get(speaker, ())):
        renders.append({"name": "TALK_LOOK_%s_%d" % (look, y), "look": traits, "age": age, "year": y,
                        "pose": "stand", "scale": TALK_SCALE})
# Dirad, the heroine (slot 101 of the pictures that place her, from 1989 on), is the master's wife, who stands
# behind the counter with him: drawn from the row of her person that applies in each year.
DIRAD_NAME = "さやか"
rows = sorted((year, no) for no, year, name, age in persons() if name.split(" ")[-1] == DIRAD_NAME)
for y in range(1989, 2018):
    applying = [no for first, no in rows if first <= y]
    if applying:
        renders.append({"name": "TALK_DIRAD_%d" % y, "person": applying[-1], "year": y, "pose": "stand",
                        "scale": TALK_SCALE})
RENDERS = os.path.join(ROOT, "assets", "art", "renders.json")
with open(RENDERS, "w", encoding="utf-8") as f:
    json.dump({"renders": renders}, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("wrote", RENDERS, len(renders), "renders")
