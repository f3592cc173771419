#!/usr/bin/env python3
"""Writes the picture book's art: the SVG pictures under assets/art/picturebook/ (the book, the row and cell
cards in their released and locked looks, the detail cards, the ten achievement icons achieved and not yet,
the year changer's digit panels) and the symbol library file assets/library/picturebook.json that lays them
out with the text fields and buttons. Run it after changing the art here:

    python3 tools/screenart/picturebook_art.py

Flat shapes in the café's palette: creams, woods, brick red, sea blue and sunset orange, soft dark-brown
outlines; the book is a wooden-bound album with cream pages."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from screens_art import shape, sym, text  # noqa: E402  the library helpers the screens use

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "art", "picturebook")
OUT = "#4a3428"
CREAM, CREAM2, PAPER = "#f3e3c7", "#f8ecd6", "#fffaf0"
WOOD, WOOD2 = "#8b5a3c", "#6b4226"
BRICK = "#c9553f"
SEA, SEA2 = "#6fa8c0", "#8fc0d4"
SUN = "#f2a65a"
GREY, GREY2 = "#b9aea0", "#8f8478"
TEXT = "#5a3418"


# ---------------------------------------------------------------- SVG

def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + body + "\n</svg>\n")


def rect(x, y, w, h, r, fill, stroke=OUT, sw=2, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"{s} {extra}/>'


def circle(x, y, r, fill, stroke=OUT, sw=2, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}"{s} {extra}/>'


def path(d, fill, stroke=OUT, sw=2, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s} {extra}/>'


def book():
    w, h = 620, 960
    b = [rect(6, 10, w - 8, h - 12, 34, "#000000", None, extra='opacity="0.22"'),
         rect(2, 2, w - 8, h - 10, 34, WOOD),
         rect(14, 14, w - 32, h - 34, 26, WOOD2, None),
         # the page
         rect(24, 140, w - 52, h - 176, 16, PAPER, OUT, 2),
         rect(34, 150, w - 72, h - 196, 10, "none", "#e6d6bc", 2),
         # the spine stitches
         ] + [circle(12 + 0 * i, 70 + i * 84, 4, CREAM, None) for i in range(11)] + [
        # the title ribbon
        path("M150 34 L470 34 L494 66 L470 98 L150 98 L126 66 Z", BRICK, CREAM, 4),
        path("M150 40 L470 40", "none", "#ffffff", 2, 'opacity="0.35"'),
        # corner guards
        path("M2 70 Q2 2 70 2 L96 2 L2 96 Z", SUN, OUT, 2),
        path(f"M{w-6} 70 Q{w-6} 2 {w-74} 2 L{w-100} 2 L{w-6} 96 Z", SUN, OUT, 2),
    ]
    return svg(w, h, "\n".join(b))


def card(w, h, fill, edge, ribbon=None, locked=False):
    b = [rect(4, 6, w - 6, h - 8, 18, "#000000", None, extra='opacity="0.15"'),
         rect(1, 1, w - 6, h - 8, 18, fill, edge, 3)]
    if ribbon:
        b.append(rect(1, 1, 14, h - 8, 7, ribbon, None))
    if locked:
        for i in range(0, w, 28):
            b.append(path(f"M{i} {h-8} L{i+40} 1", "none", "#000000", 3, 'opacity="0.05"'))
    return svg(w, h, "\n".join(b))


def dish_locked():
    w, h = 90, 78
    b = [path(f"M6 50 Q45 76 84 50 Q45 64 6 50 Z", GREY2, OUT, 2),
         '<ellipse cx="45" cy="44" rx="40" ry="22" fill="#d9d0c4" stroke="#4a3428" stroke-width="2"/>',
         '<ellipse cx="45" cy="42" rx="26" ry="13" fill="#c9bfb2" stroke="none"/>',
         path("M36 28 Q36 14 45 14 Q54 14 54 24 Q54 30 46 33 L46 38", "none", "#fff6e8", 5),
         circle(46, 46, 3, "#fff6e8", None)]
    return svg(w, h, "\n".join(b))


def person_locked():
    w, h = 120, 190
    b = ['<ellipse cx="60" cy="182" rx="40" ry="7" fill="#000000" opacity="0.12"/>',
         path("M20 180 Q18 112 60 104 Q102 112 100 180 Z", GREY2, OUT, 2),
         circle(60, 64, 38, GREY, OUT, 2),
         path("M48 56 Q48 40 60 40 Q72 40 72 52 Q72 60 62 64 L62 72", "none", "#fff6e8", 6),
         circle(62, 84, 4, "#fff6e8", None)]
    return svg(w, h, "\n".join(b))


# The ten achievement pictograms, drawn in a 96 box around (48, 48).
def pictogram(no, c1, c2, c3):
    if no == 1:   # a new shop front
        return [path("M22 44 L48 24 L74 44 Z", c1), rect(26, 44, 44, 30, 3, c2),
                rect(42, 54, 12, 20, 2, c3), path("M30 50 L38 50 M58 50 L66 50", "none", OUT, 2)]
    if no == 2:   # a bigger house with a wing
        return [rect(18, 46, 30, 28, 3, c2), rect(48, 38, 32, 36, 3, c2), path("M14 48 L33 32 L52 48 Z", c1),
                path("M44 40 L64 22 L84 40 Z", c1), rect(58, 54, 12, 20, 2, c3)]
    if no == 3:   # a family of three
        return [circle(32, 38, 10, c2), circle(64, 38, 10, c2), circle(48, 50, 8, c2),
                path("M18 76 Q20 52 32 52 Q44 52 44 76 Z", c1), path("M52 76 Q52 52 64 52 Q76 52 78 76 Z", c1),
                path("M38 78 Q40 62 48 62 Q56 62 58 78 Z", c3)]
    if no == 4:   # a silver cup
        return [path("M30 24 L66 24 Q66 56 48 60 Q30 56 30 24 Z", c1), path("M30 30 Q18 30 20 42 Q22 50 32 50", "none", OUT, 3),
                path("M66 30 Q78 30 76 42 Q74 50 64 50", "none", OUT, 3), rect(44, 60, 8, 10, 1, c2),
                rect(34, 70, 28, 7, 3, c3)]
    if no == 5:   # an open book
        return [path("M16 30 Q32 24 48 32 L48 74 Q32 66 16 72 Z", c2), path("M80 30 Q64 24 48 32 L48 74 Q64 66 80 72 Z", c2),
                path("M24 40 Q32 37 40 41 M24 50 Q32 47 40 51 M56 41 Q64 37 72 40 M56 51 Q64 47 72 50", "none", c1, 2),
                path("M48 32 L48 74", "none", c3, 3)]
    if no == 6:   # photographs of an album
        return [rect(18, 30, 40, 34, 3, c2, extra='transform="rotate(-10 38 47)"'),
                rect(38, 32, 40, 34, 3, "#fffaf0"), rect(43, 37, 30, 20, 2, c1), circle(52, 44, 4, c3, None),
                path("M43 57 L53 48 L60 53 L66 47 L73 57 Z", c3, None)]
    if no == 7:   # a hurrying guest
        return [circle(52, 26, 9, c2), path("M48 36 L40 56 L54 58 L60 76 M44 46 L30 52 M50 42 L64 50 M40 56 L30 72", "none", c1, 6),
                path("M14 40 L24 40 M10 50 L22 50 M14 60 L24 60", "none", c3, 3)]
    if no == 8:   # piano keys
        return [rect(16, 30, 64, 40, 4, "#fffaf0")] + [path(f"M{16+i*16} 30 L{16+i*16} 70", "none", OUT, 2) for i in range(1, 4)] + \
               [rect(27 + i * 16, 30, 8, 24, 1, c1, None) for i in range(3)] + [path("M60 22 L60 12 L70 16", "none", c3, 3)]
    if no == 9:   # the master's pan
        return [path("M18 52 Q18 68 40 68 Q62 68 62 52 Z", c1), path("M62 54 L82 46", "none", OUT, 6),
                '<ellipse cx="40" cy="52" rx="22" ry="6" fill="' + c2 + '" stroke="#4a3428" stroke-width="2"/>',
                path("M30 40 Q26 32 32 26 M42 38 Q38 30 44 22 M54 40 Q50 32 56 26", "none", c3, 3)]
    # 10: many guests (a stool and a crowd count)
    return [circle(30, 34, 8, c2), circle(48, 30, 8, c2), circle(66, 34, 8, c2),
            path("M18 62 Q20 44 30 44 Q40 44 42 62 Z", c1), path("M36 58 Q38 40 48 40 Q58 40 60 58 Z", c3),
            path("M54 62 Q56 44 66 44 Q76 44 78 62 Z", c1), rect(16, 62, 64, 10, 4, WOOD)]


def icon(no, achieved):
    w = h = 96
    if achieved:
        rim, face, c1, c2, c3 = SUN, CREAM2, [BRICK, SEA, SUN, "#d8dde2", SEA, BRICK, SEA, WOOD2, WOOD, BRICK][no - 1], \
            "#f6c89a", WOOD
        if no == 4:
            c1, c2, c3 = "#d8dde2", "#b8c0c8", "#9aa4ae"
    else:
        rim, face, c1, c2, c3 = GREY2, "#e4ddd3", GREY, "#cfc6ba", GREY2
    b = [circle(49, 51, 44, "#000000", None, extra='opacity="0.18"'),
         circle(48, 48, 44, rim, OUT, 2), circle(48, 48, 36, face, OUT, 2)]
    g = "\n".join(pictogram(no, c1, c2, c3))
    b.append(f'<g transform="translate(48 48) scale(0.78) translate(-48 -48)">{g}</g>')
    if not achieved:
        b += [circle(48, 48, 36, "#ffffff", None, extra='opacity="0.35"'),
              rect(34, 46, 28, 22, 4, WOOD2, OUT, 2), path("M39 46 L39 38 Q39 28 48 28 Q57 28 57 38 L57 46", "none", OUT, 4),
              circle(48, 56, 3, CREAM, None)]
    return svg(w, h, "\n".join(b))


SEGMENTS = {  # the seven segments of a digit: a top, b top right, c bottom right, d bottom, e bottom left,
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc",
    "8": "abcdefg", "9": "abcdfg"}


def panel(d):
    w, h = 90, 130
    b = [rect(2, 2, w - 4, h - 4, 12, "#2d2118", OUT, 3), rect(10, 10, w - 20, h - 20, 6, "#3b2c20", None)]
    seg = {"a": "M24 20 L66 20", "b": "M68 24 L68 60", "c": "M68 70 L68 106", "d": "M24 110 L66 110",
           "e": "M22 70 L22 106", "f": "M22 24 L22 60", "g": "M24 65 L66 65"}
    for k, dd in seg.items():
        on = k in SEGMENTS[d]
        b.append(path(dd, "none", SUN if on else "#4c3a2c", 9))
    return svg(w, h, "\n".join(b))


def write_svgs():
    os.makedirs(ART, exist_ok=True)
    files = {
        "PB_BOOK": book(),
        "PB_ROW_MENU": card(560, 108, PAPER, WOOD, SUN),
        "PB_ROW_MENU_LOCK": card(560, 108, "#ece4d8", GREY2, GREY, True),
        "PB_CELL_PERSON": card(164, 300, PAPER, WOOD, None),
        "PB_CELL_PERSON_LOCK": card(164, 300, "#ece4d8", GREY2, None, True),
        "PB_ROW_STORY": card(540, 96, PAPER, WOOD, BRICK),
        "PB_ROW_STORY_SUB": card(540, 96, "#eef6f8", SEA, SEA),
        "PB_ROW_PERSON_STORY": card(470, 76, PAPER, WOOD, BRICK),
        "PB_ROW_PERSON_STORY_SUB": card(470, 76, "#eef6f8", SEA, SEA),
        "PB_DISH_LOCK": dish_locked(),
        "PB_PERSON_LOCK": person_locked(),
    }
    for n in range(1, 11):
        files[f"BMP_OBJECTIVE_{n}"] = icon(n, True)
        files[f"BMP_NOTOBJECTIVE_{n}"] = icon(n, False)
    for d in "0123456789":
        files[f"TEST_PANEL_{d}"] = panel(d)
    for name, text in files.items():
        with open(os.path.join(ART, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)


# ---------------------------------------------------------------- library

def bmp(name, symbol, x, y, **kw):
    c = {"name": name, "kind": "bitmap", "symbol": symbol, "x": x, "y": y, "smoothing": True}
    c.update(kw)
    return c


def rr(x, y, w, h, r, fill, line=None, lw=3, alpha=1):
    cmds = [["lineStyle", lw, line] if line else ["lineStyle"]]
    return cmds + [["beginFill", fill, alpha], ["drawRoundRect", x, y, w, h, r], ["endFill"]]


def pill(label, w, h, fill, size=28, color="#fff6e8"):
    return {"children": [
        shape([["beginFill", "#000000", 0.18], ["drawRoundRect", -w / 2 + 3, -h / 2 + 5, w, h, h * 0.8], ["endFill"]]),
        shape(rr(-w / 2, -h / 2, w, h, h * 0.8, fill, CREAM, 3)),
        text("txt_label", -w / 2, -size * 0.72, w, size * 1.4, label, size, color)]}


TAB_X = [0, 102, 246, 394, 538]
TAB_LABELS = [None, "メニュー", "人物", "ストーリー", "実績"]


def tab_symbol(i):
    w, h = 140, 70
    # The longest label (five glyphs) fits the tab's 136 px of text room at 26 px.
    hide = [shape(rr(-w / 2, -h, w, h + 14, 18, WOOD, OUT, 2)),
            text("", -w / 2, -h + 20, w, 40, TAB_LABELS[i], 25, CREAM)]
    disp = [shape(rr(-w / 2, -h - 8, w, h + 22, 18, PAPER, OUT, 2)),
            text("", -w / 2, -h + 12, w, 40, TAB_LABELS[i], 26, BRICK)]
    children = []
    if i in (2, 4):
        children.append(sym("mc_hide", "PictureBookTabLook%dHide" % i, 0, 0, **{"from": 1, "to": 1}))
        children.append(sym("mc_disp", "PictureBookTabLook%dDisp" % i, 0, 0, **{"from": 2, "to": 2}))
    else:
        for c in hide:
            c.update({"from": 1, "to": 1})
        for c in disp:
            c.update({"from": 2, "to": 2})
        children += hide + disp
    if i == 4:
        children.append(sym("mc_inp", "PictureBookBadge", 56, -66))
    looks = {}
    if i in (2, 4):
        looks["PictureBookTabLook%dHide" % i] = {"base": "Sprite", "children": hide}
        looks["PictureBookTabLook%dDisp" % i] = {"base": "Sprite", "children": disp}
    return {"frames": 2, "labels": {"HIDE": 1, "DISP": 2}, "actions": [{"frame": 1, "do": "stop"}],
            "children": children}, looks


def library():
    S = {}
    S["PictureBookEmpty"] = {"base": "Sprite"}
    S["PictureBookBadge"] = {"children": [
        shape([["lineStyle", 3, CREAM], ["beginFill", BRICK], ["drawCircle", 0, 0, 18], ["endFill"]]),
        text("", -18, -17, 36, 34, "!", 26, "#fff6e8")]}
    S["PictureBookNewBadge"] = {"children": [
        shape(rr(-30, -14, 60, 28, 14, BRICK, CREAM, 3)), text("", -30, -13, 60, 26, "NEW", 18, "#fff6e8")]}
    S["PictureBookUnreadBadge"] = {"children": [
        shape(rr(-34, -15, 68, 30, 15, SUN, CREAM, 3)), text("", -34, -14, 68, 28, "未読", 19, "#fff6e8")]}
    S["PictureBookDetailButton"] = pill("くわしく", 132, 56, SEA, 24)
    S["PictureBookLookButton"] = pill("見る", 104, 56, BRICK, 26)
    S["PictureBookViewButton"] = pill("動画を見て読む", 300, 74, BRICK, 30)
    S["PictureBookDontSeeButton"] = pill("やめる", 200, 64, WOOD, 28)

    # The book.
    dialog = [bmp("", "PB_BOOK", 10, 110), text("", 140, 146, 340, 56, "思い出図鑑", 38, "#fff6e8")]
    for i in range(1, 5):
        dialog.append(sym("button_tab%d" % i, "PictureBookTab%d" % i, TAB_X[i], 278))
        tab, looks = tab_symbol(i)
        S["PictureBookTab%d" % i] = tab
        S.update(looks)
    dialog.append(shape(rr(-64, 0, 128, 8, 4, BRICK), "mc_selectedTab", x=TAB_X[1], y=276))
    for i in range(1, 4):
        dialog.append(sym("mc_container%d" % i, "PictureBookEmpty", 320, 292))
        dialog.append(shape([["lineStyle"], ["beginFill", "#ffffff"], ["drawRect", -290, 0, 566, 738], ["endFill"]],
                            "mc_mask%d" % i, x=320, y=292))
        dialog.append(shape(rr(-4, 0, 8, 720, 4, "#e6d6bc"), "mc_line%d" % i, x=604, y=300))
        dialog.append(shape(rr(-7, 0, 14, 90, 7, WOOD), "mc_handler%d" % i, x=604, y=300))
    dialog.append(sym("mc_container4", "PictureBookEmpty", 320, 292))
    S["PictureBookDialog"] = {"base": "Sprite", "children": dialog}
    S["PictureBookPop"] = {"class": "PictureBookPop", "children": [
        sym("mc_haikei", "PopHaikei"), sym("mc_dialog", "PictureBookDialog", 0, 0),
        sym("button_close", "PopCloseButton", 600, 152)]}

    # Menu row.
    S["ListMenuMC"] = {"class": "ListMenuMC", "children": [
        bmp("", "PB_ROW_MENU", -280, -54),
        sym("mc_no", "PictureBookNo", -226, 0),
        sym("mc_cook", "CookingMC", -130, 0),
        sym("mc_notOpenMenu", "PictureBookDishLock", -130, 0),
        sym("mc_name", "PictureBookMenuName", 24, 0),
        sym("button_detail", "PictureBookDetailButton", 200, 0),
        sym("mc_notOpenDetail", "PictureBookDetailLock", 200, 0)]}
    S["PictureBookNo"] = {"children": [
        shape([["lineStyle", 2, OUT], ["beginFill", SUN], ["drawCircle", 0, 0, 26], ["endFill"]]),
        text("txt_no", -26, -17, 52, 34, "00", 24, "#fff6e8")]}
    S["PictureBookMenuName"] = {"children": [text("txt_name", -100, -20, 200, 40, "", 28, TEXT, "center",
                                                  multiline=True, wordWrap=True)]}
    S["PictureBookDishLock"] = {"children": [bmp("", "PB_DISH_LOCK", -45, -39)]}
    S["PictureBookDetailLock"] = {"children": [
        shape(rr(-66, -28, 132, 56, 44, "#d9d0c4", GREY2, 3)), text("", -66, -18, 132, 36, "？？？", 24, "#fff6e8")]}

    # Person cell.
    S["ListPersonMC"] = {"class": "ListPersonMC", "children": [
        bmp("", "PB_CELL_PERSON", -82, -150),
        sym("mc_no", "PictureBookNo", -52, -118, scale=0.8),
        text("txt_year", -40, -136, 110, 30, "", 20, WOOD2, "right"),
        sym("mc_guest", "GuestWalkMC", 0, 60),
        sym("mc_notOpen", "PictureBookPersonLock", 0, 60),
        sym("mc_name", "PictureBookPersonName", 0, 100)]}
    S["PictureBookPersonLock"] = {"children": [bmp("", "PB_PERSON_LOCK", -60, -180)]}
    S["PictureBookPersonName"] = {"children": [text("txt_name", -74, -20, 148, 40, "", 22, TEXT, "center",
                                                    multiline=True, wordWrap=True)]}

    # Story rows and headers.
    # A year label that starts at the rows' left edge (the person detail places it at x 49).
    S["ListStorySeparationMC"] = {"class": "ListStorySeparationMC", "children": [
        shape(rr(-280, -24, 220, 48, 24, WOOD, OUT, 2)),
        shape([["lineStyle", 2, "#e6d6bc"], ["moveTo", -50, 0], ["lineTo", 180, 0]]),
        text("txt_year", -280, -19, 220, 40, "", 30, CREAM)]}
    S["ListStoryPosAdjustmentMC"] = {"children": [
        shape([["lineStyle"], ["beginFill", "#ffffff", 0], ["drawRect", -270, -30, 540, 60], ["endFill"]])]}
    veil = lambda w, h: shape(rr(-w / 2, -h / 2, w - 6, h - 8, 18, "#f3ebe0", None, 0, 0.72))
    S["PictureBookNotReached"] = {"children": [veil(540, 96), sym("", "PictureBookUnreadBadge", 90, -26)]}
    S["PictureBookPersonNotReached"] = {"children": [veil(470, 76), sym("", "PictureBookUnreadBadge", 130, -18)]}
    for cls, art, sub in (("ListStoryMainMC", "PB_ROW_STORY", False), ("ListStorySubMC", "PB_ROW_STORY_SUB", True)):
        S[cls] = {"class": cls, "children": [
            bmp("", art, -270, -48),
            text("", -250, -36, 90, 30, "サブ" if sub else "本編", 20, SEA if sub else BRICK, "left"),
            text("txt_title", -250, -10, 360, 40, "", 28, TEXT, "left"),
            sym("button_look", "PictureBookLookButton", 196, -4),
            sym("mc_notReached", "PictureBookNotReached", 0, 0)]}
    for cls, art, sub in (("PersonDetailStoryMainMC", "PB_ROW_PERSON_STORY", False),
                          ("PersonDetailStorySubMC", "PB_ROW_PERSON_STORY_SUB", True)):
        S[cls] = {"class": cls, "children": [
            bmp("", art, -235, -38),
            text("", -212, -14, 70, 30, "サブ" if sub else "本編", 20, SEA if sub else BRICK, "left"),
            text("txt_title", -140, -18, 320, 36, "", 26, TEXT, "left"),
            shape([["lineStyle"], ["beginFill", BRICK], ["moveTo", 190, -12], ["lineTo", 208, 0], ["lineTo", 190, 12],
                   ["lineTo", 190, -12], ["endFill"]]),
            sym("mc_notReached", "PictureBookPersonNotReached", 0, 0)]}

    # Menu detail.
    S["MenuDetailDialog"] = {"base": "Sprite", "children": [
        shape(rr(-276, -396, 560, 820, 34, "#000000", None, 0, 0.2)),
        shape(rr(-280, -404, 560, 820, 34, PAPER, WOOD, 5)),
        shape(rr(-266, -390, 532, 792, 26, "none" if False else PAPER, "#e6d6bc", 2)),
        sym("mc_no", "PictureBookNo", -220, -344),
        text("txt_name", -180, -368, 360, 50, "", 36, TEXT),
        shape([["lineStyle", 2, "#e6d6bc"], ["moveTo", -230, -300], ["lineTo", 230, -300]]),
        shape([["lineStyle"], ["beginFill", SUN, 0.18], ["drawEllipse", -220, -250, 440, 300], ["endFill"]]),
        sym("mc_cook", "CookingMC", 0, -170),
        text("txt_detail", -240, 90, 480, 260, "", 26, TEXT, "center", multiline=True, wordWrap=True, leading=6),
        sym("button_close", "PopCloseButton", 262, -392)]}
    S["MenuDetailPop"] = {"class": "MenuDetailPop", "children": [
        sym("mc_haikei", "PopHaikei"), sym("mc_dialog", "MenuDetailDialog", 320, 560)]}

    # Person detail.
    S["PeasonDetailDialog"] = {"base": "Sprite", "children": [
        shape(rr(-276, -436, 560, 900, 34, "#000000", None, 0, 0.2)),
        shape(rr(-280, -444, 560, 900, 34, PAPER, WOOD, 5)),
        sym("mc_no", "PictureBookNo", -226, -392),
        # The name ends clear of the close button, which sits low enough to clear the café's menu button.
        text("txt_name", -190, -412, 410, 44, "", 30, TEXT, "left"),
        shape([["lineStyle"], ["beginFill", SEA2, 0.35], ["drawEllipse", -250, -350, 180, 230], ["endFill"]]),
        sym("mc_guest", "GuestWalkMC", -160, -128),
        text("txt_profile", -60, -350, 320, 240, "", 21, TEXT, "left", multiline=True, wordWrap=True, leading=4),
        shape([["lineStyle", 2, "#e6d6bc"], ["moveTo", -250, -100], ["lineTo", 250, -100]]),
        text("", -250, -94, 500, 36, "ストーリー", 24, WOOD2, "left"),
        sym("mc_container", "PictureBookEmpty", 0, -60),
        shape([["lineStyle"], ["beginFill", "#ffffff"], ["drawRect", -250, 0, 500, 480], ["endFill"]], "mc_mask",
              x=0, y=-60),
        text("mc_noData", -250, 120, 500, 40, "この人物のストーリーはまだありません", 24, GREY2),
        sym("button_close", "PopCloseButton", 262, -404)]}
    S["PeasonDetailPop"] = {"class": "PeasonDetailPop", "children": [
        sym("mc_haikei", "PopHaikei"), sym("mc_dialog", "PeasonDetailDialog", 320, 560)]}

    # Sub-story prompt.
    S["PictureBookSubStoryDialog"] = {"base": "Sprite", "children": [
        shape(rr(-256, -226, 520, 460, 34, "#000000", None, 0, 0.2)),
        shape(rr(-260, -234, 520, 460, 34, PAPER, SEA, 5)),
        text("txt_storyType", -240, -200, 480, 40, "", 26, SEA),
        text("txt_storyTitle", -240, -150, 480, 50, "", 34, TEXT),
        text("", -240, -70, 480, 80, "動画を見ると\rこのお話を読むことができます", 24, TEXT, multiline=True),
        sym("button_view", "PictureBookViewButton", 0, 60),
        sym("button_dontSee", "PictureBookDontSeeButton", 0, 160)]}
    S["PictureBookSubStoryPop"] = {"class": "PictureBookSubStoryPop", "children": [
        sym("mc_haikei", "PopHaikei"), sym("mc_dialog", "PictureBookSubStoryDialog", 320, 560)]}

    # Achievements.
    icon_children = [sym("mc_icon", "PictureBookEmpty", 0, -50),
                     # the dimming of an unselected icon: a disc just inside the round icon (90 across), no corners past it
                     shape([["lineStyle"], ["beginFill", "#2d2118", 0.55], ["drawCircle", 0, -50, 44], ["endFill"]],
                           "mc_unselected"),
                     sym("mc_inp", "PictureBookNewBadge", 26, -90)]
    S["ObjectiveIconMC"] = {"class": "ObjectiveIconMC", "children": icon_children}
    panel = [shape(rr(-280, 20, 560, 290, 24, CREAM2, "#e6d6bc", 2))]
    for i in range(10):
        panel.append(sym("mc_objective%d" % (i + 1), "ObjectiveIconMC", -216 + (i % 5) * 108, 150 + (i // 5) * 130))
    panel += [
        shape(rr(-280, 330, 560, 400, 24, PAPER, "#e6d6bc", 2)),
        text("txt_objective", -260, 350, 520, 50, "", 34, BRICK),
        sym("mc_sentence", "ObjectiveSentence", 0, 490),
        sym("mc_gauge", "ObjectiveGauge", -230, 620),
        text("txt_gauge", -260, 664, 520, 40, "", 26, TEXT)]
    S["ObjectiveMC"] = {"class": "ObjectiveMC", "children": panel}
    S["ObjectiveSentence"] = {"children": [text("txt_sentence", -250, -40, 500, 80, "", 24, TEXT, "center",
                                                multiline=True, wordWrap=True, leading=4)]}
    S["ObjectiveGaugeFill"] = {"children": [shape(rr(0, 0, 460, 30, 15, SUN, None))]}
    S["ObjectiveGauge"] = {"children": [shape(rr(0, 0, 460, 30, 15, "#e6d6bc", OUT, 2)),
                                        sym("mc_mask", "ObjectiveGaugeFill", 0, 0)]}

    # The year changer (developer tool).
    tt = [shape(rr(-270, -260, 540, 520, 30, "#3b2c20", SUN, 4)),
          text("", -250, -236, 500, 40, "年を変える", 30, CREAM)]
    for n in range(1, 5):
        x = 150 - (n - 1) * 100
        tt.append(sym("mc_panel%d" % n, "TestTimePanelMC", x, 0))
        tt.append(sym("button_switchOverTop%d" % n, "TestTimeSwitchUp", x, -110))
        tt.append(sym("button_switchOverButtom%d" % n, "TestTimeSwitchDown", x, 110))
    tt += [sym("button_start", "TestTimeStartButton", -90, 200), sym("button_close", "TestTimeCloseButton", 110, 200)]
    S["TestTimePopDialog"] = {"base": "Sprite", "children": tt}
    S["TestTimePop"] = {"class": "TestTimePop", "children": [
        sym("mc_haikei", "PopHaikei"), sym("mc_dialog", "TestTimePopDialog", 320, 560)]}
    S["TestTimePanelMC"] = {"class": "TestTimePanelMC"}
    S["TestTimeSwitchUp"] = {"children": [shape([["lineStyle", 2, OUT], ["beginFill", SUN], ["moveTo", -36, 20],
                                                   ["lineTo", 0, -20], ["lineTo", 36, 20], ["lineTo", -36, 20], ["endFill"]])]}
    S["TestTimeSwitchDown"] = {"children": [shape([["lineStyle", 2, OUT], ["beginFill", SUN], ["moveTo", -36, -20],
                                                     ["lineTo", 0, 20], ["lineTo", 36, -20], ["lineTo", -36, -20], ["endFill"]])]}
    S["TestTimeStartButton"] = pill("決定", 170, 60, BRICK, 28)
    S["TestTimeCloseButton"] = pill("閉じる", 170, 60, WOOD, 28)
    return {"symbols": S}


def radio_library():
    """The developer radio scene: the radio, its lightning, the dancing masters and the scene's layout."""
    S = {}
    radio = [shape(rr(-110, -70, 220, 140, 26, WOOD, OUT, 3)), shape(rr(-96, -56, 120, 112, 16, "#3b2c20", None)),
             shape([["lineStyle", 2, "#6b4226"]] + [c for i in range(6) for c in (["moveTo", -88, -44 + i * 18],
                                                                                   ["lineTo", 16, -44 + i * 18])]),
             shape([["lineStyle", 2, OUT], ["beginFill", SUN], ["drawCircle", 62, -20, 18], ["endFill"],
                    ["beginFill", CREAM], ["drawCircle", 62, 30, 12], ["endFill"]]),
             shape([["lineStyle", 4, OUT], ["moveTo", 60, -70], ["lineTo", 100, -130]])]
    S["RadioAnimMC"] = {"frames": 12, "labels": {"ANIM_START": 1}, "actions": [{"frame": 12, "do": "stop"}],
                        "children": [{"name": "", "kind": "symbol", "symbol": "RadioBody", "x": 0, "y": 0,
                                      "keys": [{"frame": 3, "scale": 1.06}, {"frame": 6, "scale": 0.97},
                                               {"frame": 9, "scale": 1.03}, {"frame": 12, "scale": 1}]}]}
    S["RadioBody"] = {"children": radio}
    bolt = [["lineStyle", 3, OUT], ["beginFill", "#ffe27a"], ["moveTo", 0, 0], ["lineTo", 14, -22], ["lineTo", 6, -22],
            ["lineTo", 18, -46], ["lineTo", -4, -16], ["lineTo", 4, -16], ["lineTo", 0, 0], ["endFill"]]
    S["RadioLightningAnimMC"] = {"frames": 12, "labels": {"ANIM_START": 1}, "actions": [{"frame": 12, "do": "stop"}],
                                 "children": [shape(bolt, x=-40, y=0, alpha=1,
                                                    keys=[{"frame": 6, "alpha": 0.2}, {"frame": 12, "alpha": 0}]),
                                              shape(bolt, x=40, y=-10, scaleX=-1, alpha=1,
                                                    keys=[{"frame": 6, "alpha": 0.2}, {"frame": 12, "alpha": 0}])]}
    for cls, figure in (("MasterBreakDanceMC", "CHAR_ANIM_1_1982_STANDBY"), ("MaerBreakDanceMC", "CHAR_ANIM_36_1992_STANDBY")):
        S[cls] = {"frames": 8, "children": [sym("", figure, 0, 100, keys=[{"frame": 8, "rotation": 315}])]}
    S["RadioFrame"] = {"children": [shape([["lineStyle"], ["beginFill", WOOD2], ["drawRect", -400, -200, 1440, 210],
                                           ["drawRect", -400, 1080, 1440, 240], ["endFill"],
                                           ["beginFill", WOOD], ["drawRect", -400, 0, 1440, 10],
                                           ["drawRect", -400, 1080, 1440, 10], ["endFill"]])]}
    S["RadioMenuButton"] = pill("メニュー", 150, 60, WOOD, 26)
    S["RadioTestTimeButton"] = pill("年を変える", 170, 60, SEA, 26)
    S["RadioGauge"] = {"children": [shape(rr(0, 0, 500, 26, 13, "#3b2c20", OUT, 2)),
                                    sym("mc_mask", "ObjectiveGaugeFill", 0, 0, scaleX=500 / 460, scaleY=26 / 30)]}
    S["RadioBubbleMarker"] = {"children": [shape([["lineStyle", 2, SUN], ["drawCircle", 0, 0, 10]])]}
    S["RadioScene"] = {"class": "RadioScene", "children": [
        shape([["beginFill", "#2e3b45"], ["drawRect", -400, -200, 1440, 1520], ["endFill"],
               ["beginFill", "#3c4d59"], ["drawEllipse", 40, 520, 560, 420], ["endFill"]], "bg"),
        sym("mc_backGround", "RadioFrame"),
        sym("mc_title", "TitleMC", 20, 40),
        # the buttons beside the year plate, above the bubbles (lower, the year button lay over their text)
        sym("button_testTime", "RadioTestTimeButton", 396, 86),
        sym("button_menu", "RadioMenuButton", 562, 86),
        sym("mc_radioLightningAnim", "RadioLightningAnimMC", 320, 250),
        sym("mc_radioAnim", "RadioAnimMC", 320, 330),
        sym("mc_radioBubblePos1Dummy", "RadioBubbleMarker", 200, 180),
        sym("mc_radioBubblePos2Dummy", "RadioBubbleMarker", 330, 200),
        text("txt_log", 40, 420, 560, 110, "", 18, CREAM, "left", multiline=True, wordWrap=True),
        sym("mc_gauge", "RadioGauge", 70, 1000),
        text("txt_gauge", 70, 1030, 500, 36, "0/0", 24, CREAM),
        sym("pop_menu", "MenuPop", 2000, 0), sym("pop_lineAt", "LineAtPop", 2000, 0),
        sym("pop_share", "SharePop", 2000, 0), sym("pop_testTime", "TestTimePop", 2000, 0)]}
    return {"symbols": S}


def main():
    write_svgs()
    with open(os.path.join(ROOT, "assets", "library", "picturebook.json"), "w", encoding="utf-8") as f:
        json.dump(library(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "assets", "library", "radio.json"), "w", encoding="utf-8") as f:
        json.dump(radio_library(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
