#!/usr/bin/env python3
"""Writes the symbol library files of the title scene and of the menu, announcement and ending popups:
assets/library/title.json and assets/library/screens.json. Run it after changing the art here:

    python3 tools/screenart/screens_art.py

The pictures are flat vector shapes in the palette of docs/ASSETS.md's style: creams, woods, brick red,
sea blue and sunset orange, soft dark-brown outlines. The café is 汐見亭, the seaside café of the story."""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = "#4a3428"       # outline
CREAM, CREAM2 = "#f3e3c7", "#f8ecd6"
WOOD, WOOD2 = "#8b5a3c", "#6b4226"
BRICK = "#c9553f"
SEA, SEA2 = "#6fa8c0", "#8fc0d4"
SUN = "#f2a65a"
TEXT = "#5a3418"
FULL = [-400, -200, 1440, 1520]   # more than any display: 640 wide, up to 1270 high


def shape(cmds, name="", **kw):
    c = {"name": name, "kind": "shape", "shape": cmds}
    c.update(kw)
    return c


def text(name, x, y, w, h, s, size, color=TEXT, align="center", font="maru", **kw):
    t = {"width": w, "height": h, "font": font, "size": size, "color": color, "align": align, "text": s}
    t.update(kw)
    return {"name": name, "kind": "text", "x": x, "y": y, "text": t}


def sym(name, symbol, x=0, y=0, **kw):
    c = {"name": name, "kind": "symbol", "symbol": symbol, "x": x, "y": y}
    c.update(kw)
    return c


def rrect(x, y, w, h, r, fill, line=None, lw=3, alpha=1):
    cmds = []
    cmds.append(["lineStyle", lw, line] if line else ["lineStyle"])
    cmds += [["beginFill", fill, alpha], ["drawRoundRect", x, y, w, h, r], ["endFill"]]
    return cmds


def vgrad(x, y, w, h, colours, ratios=None):
    ratios = ratios or [round(255 * i / (len(colours) - 1)) for i in range(len(colours))]
    return [["lineStyle"], ["beginGradientFill", "linear", colours, [1] * len(colours), ratios,
                            [w, h, math.pi / 2, x, y]], ["drawRect", x, y, w, h], ["endFill"]]


# ---------------------------------------------------------------- buttons

def button_symbol(label, w, h, fill, size=40, color="#fff6e8", line=CREAM, lines=1):
    """A pill button centred on its origin, with a soft drop shadow."""
    ty = -h / 2 + (h - size * 1.3 * lines) / 2 - 2
    return {"children": [
        shape([["beginFill", "#000000", 0.18], ["drawRoundRect", -w / 2 + 4, -h / 2 + 7, w, h, h * 0.8], ["endFill"]]),
        shape(rrect(-w / 2, -h / 2, w, h, h * 0.8, fill, line, 4)),
        shape([["beginFill", "#ffffff", 0.18], ["drawRoundRect", -w / 2 + 10, -h / 2 + 6, w - 20, h * 0.36, h * 0.36],
               ["endFill"]]),
        text("txt_label", -w / 2, ty, w, size * 1.3 * lines + 8, label, size, color, multiline=lines > 1),
    ]}


def round_close_symbol():
    return {"children": [
        shape([["beginFill", "#000000", 0.2], ["drawCircle", 3, 5, 34], ["endFill"]]),
        shape([["lineStyle", 4, CREAM], ["beginFill", WOOD], ["drawCircle", 0, 0, 34], ["endFill"]]),
        shape([["lineStyle", 7, "#fff6e8"], ["moveTo", -13, -13], ["lineTo", 13, 13], ["moveTo", 13, -13],
               ["lineTo", -13, 13]]),
    ]}


# ---------------------------------------------------------------- the café by the sea

def house_parts(night):
    """The café's house, its sign, awning, window, door and plants (x 92..548, y 300..845)."""
    kids = []
    # the café: a cream two-storey house with a brick-red gable roof
    wall = CREAM2 if not night else "#d9c7a6"
    kids.append(shape([["lineStyle", 3, OUT], ["beginFill", BRICK if not night else "#9c4635"],
                       ["moveTo", 100, 420], ["lineTo", 320, 300], ["lineTo", 540, 420], ["lineTo", 100, 420],
                       ["endFill"],
                       ["beginFill", wall], ["drawRect", 130, 418, 380, 420], ["endFill"],
                       ["beginFill", WOOD], ["drawRect", 122, 410, 396, 16], ["endFill"],
                       ["beginFill", WOOD2], ["drawRect", 122, 826, 396, 18], ["endFill"]], "house"))
    # round attic window
    lit = "#ffe39a" if night else "#cfe6ee"
    kids.append(shape([["lineStyle", 3, OUT], ["beginFill", WOOD], ["drawCircle", 320, 372, 30], ["endFill"],
                       ["beginFill", lit], ["drawCircle", 320, 372, 21], ["endFill"],
                       ["lineStyle", 3, WOOD], ["moveTo", 299, 372], ["lineTo", 341, 372], ["moveTo", 320, 351],
                       ["lineTo", 320, 393]], "attic"))
    # sign board
    kids.append(shape([["lineStyle", 3, OUT], ["beginFill", WOOD2], ["drawRoundRect", 196, 440, 248, 70, 14], ["endFill"],
                       ["lineStyle", 2, "#c9a46b"], ["drawRoundRect", 204, 448, 232, 54, 10]], "signboard"))
    kids.append(text("txt_sign", 196, 448, 248, 60, "喫茶 汐見亭", 38, "#f6e7cf"))
    # awning: outlined first, then the stripes over the outline's inside
    aw = [["lineStyle", 5, OUT], ["beginFill", BRICK], ["drawRect", 140, 530, 360, 46], ["endFill"]]
    for i in range(8):
        aw += [["beginFill", BRICK], ["drawCircle", 162.5 + i * 45, 576, 22.5], ["endFill"]]
    aw += [["lineStyle"]]
    for i in range(8):
        col = BRICK if i % 2 == 0 else "#fff6e8"
        aw += [["beginFill", col], ["drawRect", 140 + i * 45, 530, 45, 46], ["endFill"],
               ["beginFill", col], ["drawCircle", 162.5 + i * 45, 576, 21], ["endFill"]]
    aw += [["beginFill", "#000000", 0.08], ["drawRect", 140, 530, 360, 10], ["endFill"]]
    kids.append(shape(aw, "awning"))
    # big window with the warm room inside and the door
    inside = "#f9d9a0" if not night else "#ffd27a"
    win = [["lineStyle", 3, OUT], ["beginFill", WOOD], ["drawRect", 150, 612, 210, 170], ["endFill"],
           ["beginFill", inside], ["drawRect", 162, 624, 186, 146], ["endFill"],
           ["lineStyle"], ["beginFill", "#ffffff", 0.35], ["moveTo", 170, 760], ["lineTo", 230, 630], ["lineTo", 260, 630],
           ["lineTo", 200, 760], ["endFill"],
           ["beginFill", WOOD2], ["drawRect", 162, 706, 186, 6], ["drawRect", 252, 624, 6, 146], ["endFill"],
           # a cup and a lamp behind the glass
           ["beginFill", "#ffffff"], ["drawRoundRect", 282, 684, 30, 22, 8], ["endFill"],
           ["beginFill", SUN], ["drawEllipse", 180, 636, 40, 22], ["endFill"],
           ["lineStyle", 2, WOOD2], ["moveTo", 200, 624], ["lineTo", 200, 638]]
    kids.append(shape(win, "window"))
    door = [["lineStyle", 3, OUT], ["beginFill", WOOD2], ["drawRoundRect", 392, 610, 100, 218, 16], ["endFill"],
            ["beginFill", inside], ["drawRoundRect", 408, 630, 68, 70, 12], ["endFill"],
            ["lineStyle", 2, "#c9a46b"], ["drawRect", 408, 716, 68, 90],
            ["lineStyle"], ["beginFill", "#e8c36a"], ["drawCircle", 472, 730, 6], ["endFill"]]
    kids.append(shape(door, "door"))
    # a small hanging board on the door
    kids.append(shape([["lineStyle", 2, OUT], ["beginFill", CREAM2], ["drawRoundRect", 412, 650, 60, 28, 8], ["endFill"]]))
    kids.append(text("txt_open", 412, 652, 60, 26, "OPEN" if not night else "営業中", 16 if not night else 15, WOOD2))
    # plants and a bench by the sea
    pl = []
    for px in (92, 500):
        pl += [["lineStyle", 2, OUT], ["beginFill", "#b86a4a"], ["moveTo", px, 800], ["lineTo", px + 48, 800],
               ["lineTo", px + 40, 838], ["lineTo", px + 8, 838], ["lineTo", px, 800], ["endFill"]]
        leaves = [(px + 12, 784, 20), (px + 36, 781, 21), (px + 24, 763, 18)]
        pl += [["lineStyle", 4, OUT]] + sum([[["beginFill", "#6f9a56"], ["drawCircle", x, y, r], ["endFill"]]
                                             for x, y, r in leaves], [])
        pl += [["lineStyle"]] + sum([[["beginFill", "#6f9a56"], ["drawCircle", x, y, r - 1], ["endFill"]]
                                     for x, y, r in leaves], [])
        pl += [["beginFill", "#8bb86c"], ["drawCircle", px + 20, 758, 7], ["drawCircle", px + 40, 776, 6], ["endFill"]]
    kids.append(shape(pl, "plants"))
    if night:
        ivy = []
        for (ix, iy, r) in [(140, 440, 16), (150, 470, 18), (138, 505, 15), (146, 600, 14), (500, 450, 15), (506, 480, 17),
                            (498, 600, 13), (170, 420, 14), (470, 420, 14)]:
            ivy += [["lineStyle", 2, OUT], ["beginFill", "#4f7a45"], ["drawCircle", ix, iy, r], ["endFill"]]
        kids.append(shape(ivy, "ivy"))
        bulbs = [["lineStyle", 2, "#3a2a20"], ["moveTo", 130, 526], ["curveTo", 225, 556, 320, 526], ["curveTo", 415, 556, 510, 526]]
        for i in range(11):
            t = i / 10
            bx = 130 + 380 * t
            by = 526 + 22 * math.sin(math.pi * ((t * 2) % 1))
            bulbs += [["lineStyle"], ["beginFill", "#ffe9a8", 0.45], ["drawCircle", bx, by + 6, 11], ["endFill"],
                      ["beginFill", "#ffd65c"], ["drawCircle", bx, by + 6, 5], ["endFill"]]
        kids.append(shape(bulbs, "lights"))
        kids.append(shape([["beginFill", "#ffd27a", 0.25], ["moveTo", 150, 782], ["lineTo", 360, 782], ["lineTo", 420, 900],
                           ["lineTo", 100, 900], ["lineTo", 150, 782], ["endFill"]], "lightOnStreet"))
    return kids


def cafe_picture(night):
    """The café 汐見亭 on the sea front; night: the evening of its last year, windows lit, ivy grown."""
    kids = []
    if night:
        kids.append(shape(vgrad(-400, -200, 1440, 820, ["#1f2a4d", "#4a3d6b", "#c0607a", "#f2a65a"], [0, 110, 200, 255])))
        stars = []
        for i, (sx, sy) in enumerate([(40, 60), (130, 150), (210, 40), (300, 110), (420, 70), (520, 160), (600, 50),
                                      (80, 250), (560, 260), (360, 20), (250, 220), (470, 200)]):
            stars += [["beginFill", "#fff6e8", 0.6 + 0.1 * (i % 4)], ["drawCircle", sx, sy, 2 + i % 2], ["endFill"]]
        kids.append(shape(stars, "stars"))
        kids.append(shape([["beginFill", "#fff3d6"], ["drawCircle", 540, 120, 34], ["endFill"],
                           ["beginFill", "#2a3459"], ["drawCircle", 554, 110, 30], ["endFill"]], "moon"))
    else:
        kids.append(shape(vgrad(-400, -200, 1440, 820, ["#7fb7d3", "#b9dbe6", "#f8e3bd", "#f6c98e"], [0, 120, 215, 255])))
        clouds = []
        for cx, cy, s in [(90, 120, 1.0), (500, 70, 0.8), (330, 210, 0.6)]:
            clouds += [["beginFill", "#ffffff", 0.85], ["drawEllipse", cx - 60 * s, cy - 16 * s, 120 * s, 34 * s],
                       ["drawEllipse", cx - 30 * s, cy - 34 * s, 70 * s, 44 * s], ["endFill"]]
        kids.append(shape(clouds, "clouds"))
    # the sun low over the sea (the evening keeps only its glow)
    if not night:
        kids.append(shape([["beginFill", "#fbe0a8", 0.6], ["drawCircle", 500, 600, 92], ["endFill"],
                           ["beginFill", SUN], ["drawCircle", 500, 600, 58], ["endFill"]], "sun"))
    # the headland across the bay
    head = "#7a8fa3" if not night else "#3c3f63"
    kids.append(shape([["beginFill", head], ["moveTo", -400, 620], ["lineTo", -60, 600], ["curveTo", 20, 540, 90, 560],
                       ["curveTo", 150, 575, 200, 620], ["lineTo", -400, 620], ["endFill"]], "headland"))
    # the sea
    sea_top, sea_bot = ("#6fa8c0", "#4f8aa6") if not night else ("#3e5f86", "#27405f")
    kids.append(shape(vgrad(-400, 618, 1440, 200, [sea_top, sea_bot])))
    waves = []
    for i in range(9):
        y = 632 + i * 19
        for j in range(6):
            x = -300 + j * 230 + (i % 2) * 110
            waves += [["beginFill", SEA2 if not night else "#6d8fb8", 0.65], ["drawRoundRect", x, y, 70 + (j % 3) * 20, 5, 5],
                      ["endFill"]]
    glint = "#fbd9a0" if not night else "#f7c77d"
    for i in range(6):
        waves += [["beginFill", glint, 0.8 - i * 0.1], ["drawRoundRect", 470 - i * 6, 640 + i * 22, 60 + i * 12, 5, 5],
                  ["endFill"]]
    kids.append(shape(waves, "waves"))
    # sea wall and the promenade
    kids.append(shape([["lineStyle", 2, OUT], ["beginFill", "#cdb795" if not night else "#8c7a67"],
                       ["drawRect", -400, 800, 1440, 30], ["endFill"], ["lineStyle"],
                       ["beginFill", "#ead6b2" if not night else "#9d8a76"], ["drawRect", -400, 830, 1440, 520],
                       ["endFill"]], "promenade"))
    stones = []
    for i in range(12):
        stones += [["beginFill", "#d9c29c" if not night else "#8a786a"], ["drawRoundRect", -380 + i * 130, 880 + (i % 3) * 60,
                                                                           90, 20, 10], ["endFill"]]
    kids.append(shape(stones, "stones"))

    kids += house_parts(night)
    # a street lamp on the promenade
    lamp = [["lineStyle", 3, OUT], ["beginFill", "#3f4a55"], ["drawRect", 588, 660, 10, 180], ["endFill"],
            ["beginFill", "#3f4a55"], ["drawRoundRect", 576, 630, 34, 40, 10], ["endFill"],
            ["lineStyle"], ["beginFill", "#ffe9a8" if night else "#f5efe0"], ["drawRoundRect", 582, 638, 22, 26, 6],
            ["endFill"]]
    if night:
        lamp += [["beginFill", "#ffe9a8", 0.25], ["drawCircle", 593, 651, 42], ["endFill"]]
    kids.append(shape(lamp, "lamp"))
    # gulls
    if not night:
        kids.append(shape([["lineStyle", 3, "#5b6570"], ["moveTo", 60, 300], ["curveTo", 72, 288, 84, 300],
                           ["curveTo", 96, 288, 108, 300], ["moveTo", 560, 330], ["curveTo", 568, 322, 576, 330],
                           ["curveTo", 584, 322, 592, 330]], "gulls"))
    return {"children": kids}


def title_logo():
    return {"children": [
        shape([["beginFill", "#000000", 0.12], ["drawRoundRect", -222, -86, 452, 200, 60], ["endFill"]]),
        shape(rrect(-226, -92, 452, 200, 60, "#fff6e8", WOOD, 5)),
        shape([["lineStyle", 2, "#d9b98a"], ["drawRoundRect", -212, -78, 424, 172, 48]]),
        text("txt_title", -226, -88, 452, 130, "汐見亭", 108, TEXT),
        text("txt_sub", -226, 34, 452, 40, "しおみてい", 28, WOOD),
        shape([["lineStyle", 3, SEA], ["moveTo", -150, 80], ["curveTo", -125, 66, -100, 80], ["curveTo", -75, 94, -50, 80],
               ["moveTo", 50, 80], ["curveTo", 75, 66, 100, 80], ["curveTo", 125, 94, 150, 80]]),
        shape(rrect(-200, 122, 400, 48, 24, WOOD, CREAM, 3)),
        {"name": "txt_catch", "kind": "text", "x": -226, "y": 126,
         "text": {"width": 452, "height": 44, "font": "maru", "size": 28, "color": "#fff6e8", "align": "center",
                  "text": "海辺の喫茶店ものがたり"}},
    ]}


def title_scene():
    dev = lambda n, x: sym(n, "TitleDevButton", x, 1100, visible=False)
    return {"class": "TitleScene", "children": [
        sym("mc_haikei", "TitleHaikei"),
        sym("mc_edHaikei", "TitleEdHaikei", visible=False),
        sym("mc_titleLogo", "TitleLogo", 320, 200),
        sym("button_start", "TitleStartButton", 320, 990),
        sym("button_privacyPolicy", "TitlePrivacyButton", 92, 52),
        sym("button_lineAt", "TitleLineAtButton", 548, 52),
        dev("button_testAd", 80), dev("button_op", 240), dev("button_allElement", 400), dev("button_radio", 560),
    ]}


def small_button(label, fill, icon=None):
    kids = [shape([["beginFill", "#000000", 0.18], ["drawRoundRect", -76, -24, 156, 56, 28], ["endFill"]]),
            shape(rrect(-78, -28, 156, 56, 28, fill, CREAM, 3))]
    if icon == "bubble":
        # Icon and label kept clear of each other and of the border (the label at 21 filled its box edge to edge).
        kids.append(shape([["lineStyle"], ["beginFill", "#ffffff"], ["drawEllipse", -68, -12, 30, 22], ["moveTo", -61, 7],
                           ["lineTo", -64, 14], ["lineTo", -54, 9], ["endFill"]]))
        kids.append(text("txt_label", -34, -13, 104, 30, label, 19, "#ffffff"))
    else:
        kids.append(text("txt_label", -78, -14, 156, 30, label, 20, "#ffffff"))
    return {"children": kids}


# ---------------------------------------------------------------- popups

def dim():
    return shape([["beginFill", "#1d140e", 0.62], ["drawRect", *FULL], ["endFill"]], "mc_haikei_shape")


def haikei():
    return {"children": [dim()]}


def panel(w, h, title=None):
    kids = [shape([["beginFill", "#000000", 0.2], ["drawRoundRect", -w / 2 + 6, -h / 2 + 10, w, h, 40], ["endFill"]]),
            shape(rrect(-w / 2, -h / 2, w, h, 40, "#fff6e8", WOOD, 5)),
            shape([["lineStyle", 2, "#e0c9a4"], ["drawRoundRect", -w / 2 + 12, -h / 2 + 12, w - 24, h - 24, 30]])]
    if title:
        kids += [shape(rrect(-150, -h / 2 - 30, 300, 64, 32, BRICK, CREAM, 4)),
                 text("txt_title", -150, -h / 2 - 20, 300, 48, title, 34, "#fff6e8")]
    return kids


def master_figure(old):
    """The master standing with his hands folded on the apron, feet at the origin: young (1982) or old (2017)."""
    hair = "#c9c4bd" if old else "#2e2420"
    skin = "#f1c9a5"
    c = [["lineStyle", 2, OUT],
         # legs and shoes
         ["beginFill", "#3b3a45"], ["drawRect", -16, -46, 13, 40], ["drawRect", 3, -46, 13, 40], ["endFill"],
         ["beginFill", "#2a1e18"], ["drawEllipse", -20, -8, 20, 9], ["drawEllipse", 0, -8, 20, 9], ["endFill"],
         # white shirt, brown apron
         ["beginFill", "#fbf7ee"], ["drawRoundRect", -26, -112, 52, 70, 18], ["endFill"],
         ["beginFill", WOOD], ["moveTo", -20, -92], ["lineTo", 20, -92], ["lineTo", 24, -40], ["lineTo", -24, -40],
         ["lineTo", -20, -92], ["endFill"],
         # arms and folded hands
         ["beginFill", "#fbf7ee"], ["drawRoundRect", -34, -108, 14, 44, 7], ["drawRoundRect", 20, -108, 14, 44, 7],
         ["endFill"],
         ["beginFill", skin], ["drawEllipse", -14, -72, 28, 14], ["endFill"],
         # head
         ["beginFill", skin], ["drawCircle", 0, -136, 24], ["endFill"],
         ["beginFill", hair], ["moveTo", -24, -138], ["curveTo", -22, -166, 0, -164], ["curveTo", 22, -166, 24, -138],
         ["curveTo", 12, -152, -24, -138], ["endFill"],
         ["lineStyle"], ["beginFill", OUT], ["drawCircle", -8, -134, 2.6], ["drawCircle", 8, -134, 2.6], ["endFill"],
         ["lineStyle", 2, OUT], ["moveTo", -6, -124], ["curveTo", 0, -120, 6, -124]]
    if old:
        c += [["lineStyle", 2, "#6b5a4a"], ["drawCircle", -8, -134, 6], ["drawCircle", 8, -134, 6],
              ["moveTo", -2, -134], ["lineTo", 2, -134],
              ["lineStyle", 2, "#c9c4bd"], ["moveTo", -10, -119], ["curveTo", 0, -114, 10, -119]]
    return shape(c, "figure")


def cup_icon(cx, cy):
    """A coffee cup on its saucer, steaming."""
    return shape([
        ["lineStyle", 3, OUT], ["beginFill", "#fff6e8"], ["drawEllipse", cx - 52, cy + 22, 104, 18], ["endFill"],
        ["lineStyle", 6, OUT], ["drawCircle", cx + 32, cy, 12],
        ["lineStyle", 3, OUT], ["beginFill", "#ffffff"], ["moveTo", cx - 34, cy - 20], ["lineTo", cx + 34, cy - 20],
        ["curveTo", cx + 32, cy + 26, cx, cy + 28], ["curveTo", cx - 32, cy + 26, cx - 34, cy - 20], ["endFill"],
        ["beginFill", WOOD], ["drawEllipse", cx - 30, cy - 25, 60, 10], ["endFill"],
        ["lineStyle", 3, "#c9b49a"], ["moveTo", cx - 10, cy - 34], ["curveTo", cx - 18, cy - 44, cx - 10, cy - 54],
        ["moveTo", cx + 8, cy - 34], ["curveTo", cx, cy - 44, cx + 8, cy - 54]], "cup")


def stars(cx, cy, n=5, r=26, gap=64):
    cmds = [["lineStyle", 3, OUT]]
    for i in range(n):
        x = cx + (i - (n - 1) / 2) * gap
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = r if k % 2 == 0 else r * 0.45
            pts.append((x + rr * math.cos(a), cy + rr * math.sin(a)))
        cmds += [["beginFill", "#f6c24a"], ["moveTo", *pts[0]]] + [["lineTo", *p] for p in pts[1:]] + \
                [["lineTo", *pts[0]], ["endFill"]]
    return shape(cmds, "stars")


def pop_symbol(cls, dialog_kids, extra=None):
    kids = [sym("mc_haikei", "PopHaikei"), {"name": "mc_dialog", "kind": "symbol", "symbol": cls + "Dialog", "x": 320,
                                            "y": 560}]
    return {"class": cls, "children": kids + (extra or [])}, {"children": dialog_kids}


def read_table(name):
    """A data file of textfile/ as rows of cells, without its header."""
    with open(os.path.join(ROOT, "textfile", name), encoding="utf-8") as f:
        rows = [line.split("\t") for line in f.read().replace("\r\n", "\n").strip("\n").split("\n")]
    return rows[1:]


def story_persons():
    """Every person of the story once, in the order of first appearance: the chapters of the chronology in
    order, each chapter's persons in their data order; persons that no chapter brings follow by their first
    year. Rows of the person table with the same given name and birth year are one person at different ages
    (a family name may change with a marriage); the roll names the person by the last row's name."""
    rows = [(int(r[0]), int(r[1]), r[2], int(r[5])) for r in read_table("KeyPersonProfileData.txt")]
    ident, persons = {}, {}
    for no, first, name, age in rows:
        key = (name.split(" ")[-1], first - age)
        ident[no] = key
        persons.setdefault(key, []).append((first, name))
    order = []
    for r in read_table("ScenarioChronologyData.txt"):
        for p in r[3].split(","):
            if p.isdigit() and int(p) in ident and ident[int(p)] not in order:
                order.append(ident[int(p)])
    order += sorted((k for k in persons if k not in order), key=lambda k: min(persons[k])[0])
    return [(min(persons[k])[0], max(persons[k])[1]) for k in order]


def end_roll_lines():
    """The end roll: the café's master, then everyone the story brings by the decade of their first visit,
    two names a line, then the closing words."""
    persons = story_persons()
    lines = [("汐見亭 ものがたり", 44, "#ffe7a3"), ("", 30, None), ("マスター", 26, "#c9b8e0"),
             (persons[0][1], 34, "#fff6e8"), ("", 20, None)]
    decades = {}
    for first, name in persons[1:]:
        decades.setdefault(first // 10 * 10, []).append(name)
    for decade in sorted(decades):
        lines.append(("%d年代に出会った人たち" % decade, 26, "#c9b8e0"))
        names = decades[decade]
        for k in range(0, len(names), 2):
            lines.append(("  ".join(names[k:k + 2]), 32, "#fff6e8"))
        lines.append(("", 20, None))
    lines += [("そして", 26, "#c9b8e0"), ("この店に来てくれた", 32, "#fff6e8"), ("すべてのお客さま", 32, "#fff6e8"),
              ("", 30, None), ("35年間", 30, "#ffe7a3"), ("ありがとうございました", 34, "#ffe7a3")]
    return lines


def screens():
    s = {}
    b = {}
    s["PopHaikei"] = haikei()
    s["PopCloseButton"] = round_close_symbol()
    s["PopButtonRed"] = button_symbol("", 1, 1, BRICK)  # placeholder, replaced per label below

    def btn(key, label, w=260, h=84, fill=BRICK, size=34, lines=1):
        s[key] = button_symbol(label, w, h, fill, size, lines=lines)
        return key
    del s["PopButtonRed"]

    # LineAtPop
    lk = [*panel(520, 520, "公式アカウント"),
          shape([["lineStyle", 3, OUT], ["beginFill", "#5aa867"], ["drawRoundRect", -70, -170, 140, 110, 40], ["endFill"],
                 ["lineStyle"], ["beginFill", "#ffffff"], ["drawEllipse", -46, -150, 92, 64], ["moveTo", -20, -92],
                 ["lineTo", -30, -72], ["lineTo", -2, -88], ["endFill"]]),
          text("txt_body", -230, -40, 460, 130, "友だちに追加すると、\n汐見亭の新しいお知らせが\n届きます。", 28, TEXT, multiline=True),
          sym("button_add", btn("LineAtAddButton", "友だち追加", 300, 88, "#5aa867", 36), 0, 150),
          sym("button_close", "PopCloseButton", 228, -228)]
    s["LineAtPop"], s["LineAtPopDialog"] = pop_symbol("LineAtPop", lk)

    # SharePop
    sk = [*panel(560, 470, "シェアする"),
          text("txt_lead", -250, -160, 500, 40, "このアプリを友だちに教えよう！", 28, TEXT),
          shape(rrect(-250, -108, 500, 130, 20, "#ffffff", "#d9b98a", 2)),
          text("txt_share", -240, -92, 480, 110, "", 22, TEXT, font="gothic", multiline=True),
          sym("button_share", btn("ShareButton", "シェア", 280, 88, SEA, 38), 0, 120),
          sym("button_close", "PopCloseButton", 248, -205)]
    s["SharePop"], s["SharePopDialog"] = pop_symbol("SharePop", sk)

    # ReviewPop: the stage picture has one frame per stage
    s["ReviewBase"] = {"frames": 3, "labels": {"QUESTIONNAIRE": 1, "REVIEW": 2, "THANKYOU": 3},
                       "actions": [{"frame": 1, "do": "stop"}],
                       "children": [
                           text("txt_q", -240, -130, 480, 170, "汐見亭で過ごす時間は\n楽しんでいただけて\nいますか？", 32, TEXT,
                                multiline=True, **{}) | {"from": 1, "to": 1},
                           text("txt_r", -240, -140, 480, 190,
                                "ありがとうございます！\nよろしければレビューで\n応援していただけると\nうれしいです。", 30, TEXT,
                                multiline=True) | {"from": 2, "to": 2},
                           text("txt_t", -240, -120, 480, 150, "ご意見ありがとう\nございました！\nこれからもごひいきに。",
                                32, TEXT, multiline=True) | {"from": 3, "to": 3},
                       ]}
    rk = [*panel(540, 560, "アンケート"),
          cup_icon(0, -196),
          sym("mc_base", "ReviewBase", 0, 0),
          sym("button_boring", btn("ReviewBoringButton", "いまいち", 220, 84, "#9a8a7a", 32), -122, 170),
          sym("button_fun", btn("ReviewFunButton", "たのしい！", 220, 84, BRICK, 32), 122, 170),
          sym("button_dontReview", btn("ReviewDontButton", "いまはしない", 220, 84, "#9a8a7a", 28), -122, 170),
          sym("button_review", btn("ReviewReviewButton", "レビューする", 220, 84, BRICK, 30), 122, 170),
          sym("button_close", btn("ReviewCloseButton", "とじる", 240, 84, WOOD, 34), 0, 170)]
    s["ReviewPop"], s["ReviewPopDialog"] = pop_symbol("ReviewPop", rk)

    # MenuPop: the dialog's origin is the top centre of the stage (it drops in to y 0)
    def slider(cls):
        return {"class": cls, "children": [
            shape([["lineStyle", 2, OUT], ["beginFill", "#e6d2b0"], ["drawRoundRect", -10, -10, 380, 20, 20], ["endFill"]]),
            shape([["beginFill", "#ffffff", 0.0], ["drawRect", 0, -36, 360, 72], ["endFill"]], "mc_dummyWidth"),
            shape([["lineStyle", 3, OUT], ["beginFill", SUN], ["drawCircle", 0, 0, 26], ["endFill"],
                   ["lineStyle"], ["beginFill", "#ffffff", 0.45], ["drawCircle", -8, -8, 9], ["endFill"]], "mc_handler")]}
    s["SoundBgmSlider"] = slider("SoundBgmSlider")
    s["SoundSeSlider"] = slider("SoundSeSlider")
    mk = [shape([["beginFill", "#000000", 0.2], ["drawRoundRect", -264, 206, 540, 720, 44], ["endFill"]]),
          shape(rrect(-270, 196, 540, 720, 44, "#fff6e8", WOOD, 5)),
          shape([["lineStyle", 2, "#e0c9a4"], ["drawRoundRect", -258, 208, 516, 696, 34]]),
          shape(rrect(-150, 166, 300, 64, 32, BRICK, CREAM, 4)),
          text("txt_title", -150, 176, 300, 48, "メニュー", 34, "#fff6e8"),
          shape(rrect(-236, 262, 472, 250, 24, CREAM, "#d9b98a", 2)),
          text("txt_bgm", -220, 280, 200, 40, "♪ BGM", 30, WOOD, align="left"),
          sym("mc_bgmSlider", "SoundBgmSlider", -180, 350),
          text("txt_se", -220, 400, 200, 40, "♪ 効果音", 30, WOOD, align="left"),
          sym("mc_seSlider", "SoundSeSlider", -180, 470),
          sym("button_info", btn("MenuInfoButton", "公式アカウント", 220, 90, "#5aa867", 26), -118, 580),
          sym("button_share", btn("MenuShareButton", "シェア", 220, 90, SEA, 32), 118, 580),
          sym("button_osusume", btn("MenuOsusumeButton", "おすすめアプリ", 220, 90, SUN, 26), -118, 700),
          sym("button_title", btn("MenuTitleButton", "タイトルへ", 220, 90, WOOD, 30), 118, 700),
          text("txt_note", -240, 780, 480, 80, "つまみを左右に動かして\n音量を調整できます", 22, "#8b5a3c", multiline=True)]
    s["MenuPopDialog"] = {"children": mk}
    s["MenuPop"] = {"class": "MenuPop", "children": [
        sym("mc_haikei", "PopHaikei"), sym("mc_dialog", "MenuPopDialog", 320, 0),
        sym("button_close", "PopCloseButton", 574, 212)]}

    # NewMenuPop
    s["NewMenuGlory"] = {"children": [shape(
        [["beginFill", "#ffe7a3", 0.45]] +
        sum([[["moveTo", 0, 0], ["lineTo", 150 * math.cos(a), 150 * math.sin(a)],
              ["lineTo", 150 * math.cos(a + 0.22), 150 * math.sin(a + 0.22)], ["lineTo", 0, 0]]
             for a in [i * math.pi / 6 for i in range(12)]], []) + [["endFill"]])]}
    s["NewMenuCard"] = {"children": [
        shape([["beginFill", "#000000", 0.2], ["drawRoundRect", -224, -196, 460, 420, 40], ["endFill"]]),
        shape(rrect(-230, -204, 460, 420, 40, "#fff6e8", WOOD, 5)),
        shape([["lineStyle", 2, "#e0c9a4"], ["drawRoundRect", -218, -192, 436, 396, 30]]),
        sym("mc_glory", "NewMenuGlory", 0, -30),
        shape([["beginFill", "#ffffff", 0.9], ["drawEllipse", -130, 22, 260, 50], ["endFill"]]),
        {"name": "mc_cook", "kind": "symbol", "symbol": "CookingMC", "x": 0, "y": -30},
        shape(rrect(-200, 122, 400, 76, 20, CREAM, "#d9b98a", 2)),
        text("txt_noLabel", -190, 140, 90, 40, "No.", 24, WOOD, align="left"),
        text("txt_no", -150, 132, 70, 50, "", 34, BRICK),
        text("txt_name", -80, 136, 270, 50, "", 32, TEXT),
    ]}

    def sparkle(frames, scale):
        return {"frames": frames, "children": [
            shape([["beginFill", "#fff6c8"], ["moveTo", 0, -18], ["lineTo", 5, -5], ["lineTo", 18, 0], ["lineTo", 5, 5],
                   ["lineTo", 0, 18], ["lineTo", -5, 5], ["lineTo", -18, 0], ["lineTo", -5, -5], ["lineTo", 0, -18],
                   ["endFill"]], scale=0.2,
                  keys=[{"frame": frames // 2, "scale": scale, "alpha": 1}, {"frame": frames, "scale": 0.2, "alpha": 0.2}])]}
    for i, (f, sc) in enumerate([(24, 1.2), (30, 1.0), (20, 1.4), (28, 0.9)], start=1):
        s["NewMenuSparkle%d" % i] = sparkle(f, sc)
    s["NewMenuLogo"] = {"children": [
        # The English caption sits on the ribbon: above it, it lay over the café's guest counter.
        shape([["lineStyle", 4, CREAM], ["beginFill", BRICK], ["moveTo", -250, -48], ["lineTo", 250, -48], ["lineTo", 220, 0],
               ["lineTo", 250, 48], ["lineTo", -250, 48], ["lineTo", -220, 0], ["lineTo", -250, -48], ["endFill"]]),
        text("txt_logo", -220, -20, 440, 62, "新メニュー登場！", 42, "#fff6e8"),
        text("txt_logoEn", -220, -47, 440, 30, "NEW MENU", 18, "#fff6e8"),
        sym("mc_anim1", "NewMenuSparkle1", -230, -50), sym("mc_anim2", "NewMenuSparkle2", 236, -46),
        sym("mc_anim3", "NewMenuSparkle3", -190, 52), sym("mc_anim4", "NewMenuSparkle4", 200, 56)]}
    s["NewMenuAdFrame"] = {"children": [
        shape([["lineStyle", 3, CREAM], ["beginFill", "#000000", 0.25], ["drawRoundRect", -10, -10, 320, 270, 16], ["endFill"]])]}
    s["NewMenuAdDummy"] = {"children": [shape([["beginFill", "#ffffff", 0.0], ["drawRect", 0, 0, 300, 250], ["endFill"]])]}
    s["NewMenuPop"] = {"class": "NewMenuPop", "children": [
        sym("mc_haikei", "PopHaikei"),
        sym("mc_dialog", "NewMenuCard", 320, 420),
        sym("mc_logo", "NewMenuLogo", 320, 160),
        sym("mc_adFrame", "NewMenuAdFrame", 170, 684),
        sym("mc_adDummy", "NewMenuAdDummy", 170, 684),
        sym("button_close", "PopCloseButton", 560, 650)]}

    # NewYearDirectionPop
    s["NewYearTag"] = {"children": [
        shape([["beginFill", "#000000", 0.2], ["drawRoundRect", 6, -62, 560, 128, 20], ["endFill"]]),
        shape([["lineStyle", 4, OUT], ["beginFill", "#fff6e8"], ["moveTo", 0, -66], ["lineTo", 560, -66], ["lineTo", 600, 0],
               ["lineTo", 560, 66], ["lineTo", 0, 66], ["lineTo", 0, -66], ["endFill"],
               ["lineStyle", 3, BRICK], ["moveTo", 14, -52], ["lineTo", 550, -52], ["moveTo", 14, 52], ["lineTo", 550, 52]]),
        shape([["lineStyle", 3, OUT], ["beginFill", WOOD], ["drawCircle", 560, 0, 10], ["endFill"]]),
        text("txt_eraName", 40, -40, 220, 80, "", 44, WOOD),
        text("txt_eraChristian", 250, -48, 290, 96, "", 64, BRICK)]}
    s["NewYearDirectionPop"] = {"class": "NewYearDirectionPop", "children": [
        shape([["beginFill", "#1d140e", 0.35], ["drawRect", *FULL], ["endFill"]], "bg"),
        shape([["beginFill", "#5a3418", 0.8], ["drawRect", -400, 400, 1440, 300], ["endFill"],
               ["beginFill", SUN, 0.9], ["drawRect", -400, 400, 1440, 6], ["drawRect", -400, 694, 1440, 6], ["endFill"]], "band"),
        sym("mc_tag", "NewYearTag", 0, 490),
        text("txt_msg", 20, 580, 600, 100, "", 30, "#fff6e8", multiline=True),
        text("txt_tapHint", 20, 720, 600, 40, "", 24, "#fff6e8")]}

    # EndingPop
    s["EndingHaikei"] = {"children": [shape(vgrad(-400, -200, 1440, 1520, ["#141b33", "#2c2f57", "#51406b"]))]}
    photo_frames = 60
    s["EndingPhoto"] = {"frames": photo_frames, "labels": {"ANIM_START": 1},
                        "actions": [{"frame": photo_frames, "do": "stop"}],
                        "children": [
                            {"name": "mc_photo", "kind": "symbol", "symbol": "EndingPhotoCard", "x": 0, "y": 0,
                             "alpha": 0, "scale": 0.7, "rotation": -8,
                             "keys": [{"frame": 30, "alpha": 1, "scale": 1.02, "rotation": -3},
                                      {"frame": 45, "scale": 1.0, "rotation": -4},
                                      {"frame": photo_frames, "alpha": 1, "scale": 1.0, "rotation": -4}]}]}
    photo = vgrad(0, 0, 400, 190, ["#7fb7d3", "#f8e3bd", "#f6c98e"])
    photo += [["beginFill", SUN], ["drawCircle", 320, 176, 30], ["endFill"]]
    photo += vgrad(0, 180, 400, 60, ["#6fa8c0", "#4f8aa6"])
    photo += [["beginFill", "#ead6b2"], ["drawRect", 0, 240, 400, 80], ["endFill"],
              ["beginFill", "#cdb795"], ["drawRect", 0, 236, 400, 8], ["endFill"]]
    s["EndingPhotoHouse"] = {"children": house_parts(False)}
    s["EndingPhotoPicture"] = {"children": [
        shape(photo, "scenery"),
        sym("mc_house", "EndingPhotoHouse", 200 - 320 * 0.5, 262 - 845 * 0.5, scale=0.5),
        sym("mc_master1982", "EndingPhotoMasterYoung", 96, 300),
        sym("mc_master2017", "EndingPhotoMasterOld", 306, 300)]}
    s["EndingPhotoMasterYoung"] = {"children": [master_figure(False)]}
    s["EndingPhotoMasterOld"] = {"children": [master_figure(True)]}
    s["EndingPhotoCard"] = {"children": [
        shape([["beginFill", "#000000", 0.3], ["drawRect", -222, -182, 456, 400], ["endFill"]]),
        shape([["lineStyle", 2, "#d8cbb3"], ["beginFill", "#fffaf0"], ["drawRect", -230, -190, 460, 400], ["endFill"]]),
        sym("mc_pic", "EndingPhotoPicture", -200, -172),
        text("txt_caption", -220, 154, 440, 44, "1982 - 2017  汐見亭", 26, "#6b5a4a")]}
    credits = end_roll_lines()
    roll = []
    y = 0
    for i, (line, size, col) in enumerate(credits):
        if col:
            roll.append(text("txt_line%d" % i, 20, y, 600, size + 16, line, size, col))
        y += size + 30
    s["EndingRoll"] = {"children": roll}
    s["EndingLogo"] = title_logo()
    s["EndingCloseSign"] = {"children": [
        shape([["lineStyle", 3, "#c9a46b"], ["moveTo", -90, -150], ["lineTo", 0, -210], ["lineTo", 90, -150]]),
        shape([["lineStyle", 3, OUT], ["beginFill", "#e8c36a"], ["drawCircle", 0, -210, 8], ["endFill"]]),
        shape(rrect(-200, -150, 400, 210, 30, WOOD2, "#c9a46b", 5)),
        text("txt_closed", -200, -130, 400, 80, "CLOSED", 62, "#fff6e8"),
        text("txt_thanks", -200, -40, 400, 80, "またのご来店を\nお待ちしております", 28, "#f6e7cf", multiline=True)]}
    s["EndingTap"] = {"children": [
        shape(rrect(-200, -30, 400, 60, 30, "#000000", None, 0, 0.35)),
        text("txt_tap", -200, -20, 400, 40, "画面をタップしてください", 28, "#fff6e8")]}
    s["EndingPop"] = {"class": "EndingPop", "children": [
        sym("mc_haikei", "EndingHaikei"),
        sym("mc_photoAnim", "EndingPhoto", 320, 420),
        sym("mc_endRoll", "EndingRoll", 0, 1160),
        sym("mc_logo", "EndingLogo", 320, 1160 + y + 320),
        sym("mc_close", "EndingCloseSign", 320, 520),
        sym("mc_displayTap", "EndingTap", 320, 900)]}
    # EndingReviewPop
    ek = [*panel(540, 560, "レビューのお願い"),
          stars(0, 70),
          text("txt_body", -240, -190, 480, 230,
               "最後まで遊んでいただき\nありがとうございました。\nよろしければレビューで\nご感想をお聞かせください。", 30, TEXT,
               multiline=True),
          sym("button_dontReview", btn("EndingDontReviewButton", "いまはしない", 220, 84, "#9a8a7a", 28), -122, 170),
          sym("button_review", btn("EndingReviewButton", "レビューする", 220, 84, BRICK, 30), 122, 170)]
    s["EndingReviewPop"], s["EndingReviewPopDialog"] = pop_symbol("EndingReviewPop", ek)
    bitmaps = {"BMP_SHARE": {"width": 600, "height": 315, "transparent": False, "fill": "#f3e3c7", "shape": [
        ["beginFill", SEA], ["drawRect", 0, 200, 600, 115], ["endFill"],
        ["beginFill", SUN], ["drawCircle", 470, 200, 50], ["endFill"],
        ["beginFill", BRICK], ["moveTo", 150, 120], ["lineTo", 300, 40], ["lineTo", 450, 120], ["endFill"],
        ["beginFill", CREAM2], ["drawRect", 170, 118, 260, 160], ["endFill"],
        ["beginFill", WOOD2], ["drawRect", 270, 180, 60, 98], ["endFill"]]}}
    return {"symbols": s, "bitmaps": bitmaps}


def title():
    s = {"TitleScene": title_scene(),
         "TitleHaikei": cafe_picture(False),
         "TitleEdHaikei": cafe_picture(True),
         "TitleLogo": title_logo(),
         "TitleStartButton": button_symbol("はじめる", 340, 110, BRICK, 48),
         "TitlePrivacyButton": small_button("プライバシー", "#9a8a7a"),
         "TitleLineAtButton": small_button("友だち追加", "#5aa867", "bubble"),
         "TitleDevButton": {"children": [shape(rrect(-60, -24, 120, 48, 10, "#888888"))]}}
    return {"symbols": s}


def write(name, data):
    """One symbol or bitmap a line, so that a change to one picture is a change to one line."""
    path = os.path.join(ROOT, "assets", "library", name)
    dump = lambda v: json.dumps(v, ensure_ascii=False, separators=(",", ":"))
    parts = []
    for section in ("symbols", "bitmaps"):
        if section in data:
            body = ",\n".join("    %s: %s" % (dump(k), dump(v)) for k, v in data[section].items())
            parts.append('  "%s": {\n%s\n  }' % (section, body))
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(parts) + "\n}\n")
    print("wrote", path)


if __name__ == "__main__":
    write("title.json", title())
    write("screens.json", screens())
