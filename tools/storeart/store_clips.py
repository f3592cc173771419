#!/usr/bin/env python3
"""Writes assets/library/store_clips.json: the café's balloons, leaving message, radio bubble, year plate,
guest counter and hint windows (flat shapes in the title's palette). Run it after changing a clip:
    python3 tools/storeart/store_clips.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "library", "store_clips.json")
LINE = "#4a3428"
CREAM = "#fff8ec"
WOOD = "#8b5a3c"
WOOD_DARK = "#6b4226"
RED = "#c9553f"
SEA = "#6fa8c0"
ORANGE = "#f2a65a"


def shape(cmds, name="", **kw):
    d = {"kind": "shape", "shape": cmds}
    if name:
        d["name"] = name
    d.update(kw)
    return d


def text(name, x, y, w, h, size, color, content="", align="center", font="maru", **kw):
    t = {"width": w, "height": h, "font": font, "size": size, "color": color, "align": align, "text": content}
    t.update(kw)
    return {"name": name, "kind": "text", "x": x, "y": y, "text": t}


def balloon_body(fill, outline, w=104, h=92, lift=16):
    """A round speech balloon whose tail tip is the origin."""
    top = -(h + lift)
    return [["beginFill", "#000000", 0.12], ["drawRoundRect", -w / 2 + 3, top + 4, w, h, 40], ["endFill"],
            ["lineStyle", 3, outline], ["beginFill", fill], ["drawRoundRect", -w / 2, top, w, h, 40], ["endFill"],
            ["lineStyle", 3, outline], ["beginFill", fill], ["moveTo", -12, -lift - 1], ["lineTo", 0, 0],
            ["lineTo", 12, -lift - 1], ["endFill"],
            ["lineStyle"], ["beginFill", fill], ["drawRect", -11, -lift - 5, 22, 6], ["endFill"]]


def pop_keys(frames):
    """Pop-in: small at the tail, a little overshoot, then rest."""
    return [{"frame": 1, "scale": 0.2, "alpha": 0.3}, {"frame": 7, "scale": 1.12, "alpha": 1},
            {"frame": 10, "scale": 0.96, "alpha": 1}, {"frame": frames, "scale": 1, "alpha": 1}]


symbols = {}
# The dish picture inside a balloon.
DISH = "CookingMC"

# ---- order balloon: a seated mob's order
symbols["OrderBalloonAnim"] = {"base": "Sprite", "children": [
    shape(balloon_body(CREAM, LINE)),
    {"name": "mc_cook", "kind": "symbol", "symbol": DISH, "x": 0, "y": -62},
]}
symbols["OrderBalloonMC"] = {
    "class": "OrderBalloonMC", "frames": 12, "labels": {"ANIM_START": 1},
    "actions": [{"frame": 12, "do": "stop"}],
    "children": [{"name": "mc_anim", "kind": "symbol", "symbol": "OrderBalloonAnim", "keys": pop_keys(12)}]}

# ---- story balloon: the dish a key person requires (gold rim, stars)
star = lambda cx, cy, r: [["moveTo", cx, cy - r], ["lineTo", cx + r * 0.3, cy - r * 0.3], ["lineTo", cx + r, cy],
                          ["lineTo", cx + r * 0.3, cy + r * 0.3], ["lineTo", cx, cy + r],
                          ["lineTo", cx - r * 0.3, cy + r * 0.3], ["lineTo", cx - r, cy],
                          ["lineTo", cx - r * 0.3, cy - r * 0.3], ["lineTo", cx, cy - r]]
symbols["ScenarioBalloonAnim"] = {"base": "Sprite", "children": [
    shape([["beginFill", ORANGE, 0.35], ["drawCircle", 0, -70, 66], ["endFill"]]),
    shape(balloon_body("#fff3d6", "#b5742f", w=116, h=100)),
    shape([["lineStyle", 2, "#b5742f"], ["beginFill", "#ffd766"]] + star(-52, -112, 12) + [["endFill"]]
          + [["lineStyle", 2, "#b5742f"], ["beginFill", "#ffd766"]] + star(54, -104, 9) + [["endFill"]]),
    {"name": "mc_cook", "kind": "symbol", "symbol": DISH, "x": 0, "y": -66},
]}
symbols["ScenarioBalloonMC"] = {
    "class": "ScenarioBalloonMC", "frames": 12, "labels": {"ANIM_START": 1},
    "actions": [{"frame": 12, "do": "stop"}],
    "children": [{"name": "mc_anim", "kind": "symbol", "symbol": "ScenarioBalloonAnim", "keys": pop_keys(12)}]}

# ---- leaving message: rises and holds on frame 36
symbols["LeavingMessageBody"] = {"base": "Sprite", "children": [
    shape([["lineStyle", 2, LINE], ["beginFill", "#fde8e0"], ["drawRoundRect", -92, -46, 184, 44, 30], ["endFill"]]),
    shape([["lineStyle", 2, RED], ["beginFill", "#f3a7a0"], ["moveTo", -74, -30], ["curveTo", -80, -40, -72, -40],
           ["curveTo", -68, -40, -68, -34], ["curveTo", -68, -40, -64, -40], ["curveTo", -56, -40, -62, -30],
           ["lineTo", -68, -22], ["lineTo", -74, -30], ["endFill"]]),
    text("txt_message", -58, -42, 146, 34, 22, "#7a3a2a", "ごちそうさま"),
]}
symbols["LeavingMessageMC"] = {
    "class": "LeavingMessageMC", "frames": 36, "labels": {"ANIM_START": 1},
    "actions": [{"frame": 36, "do": "stop"}],
    "children": [{"name": "mc_body", "kind": "symbol", "symbol": "LeavingMessageBody",
                  "keys": [{"frame": 1, "y": 10, "alpha": 0}, {"frame": 10, "y": -6, "alpha": 1},
                           {"frame": 26, "y": -12, "alpha": 1}, {"frame": 36, "y": -16, "alpha": 0}]}]}


# ---- radio bubble: origin at the bubble's centre; the tail points down right to the radio
def bubble(w, h):
    return [["beginFill", "#000000", 0.12], ["drawRoundRect", -w / 2 + 3, -h / 2 + 4, w, h, 28], ["endFill"],
            ["lineStyle", 3, LINE], ["beginFill", "#fffdf6"], ["drawRoundRect", -w / 2, -h / 2, w, h, 28],
            ["endFill"], ["lineStyle", 3, LINE], ["beginFill", "#fffdf6"], ["moveTo", w / 2 - 60, h / 2 - 1],
            ["lineTo", w / 2 - 24, h / 2 + 26], ["lineTo", w / 2 - 36, h / 2 - 1], ["endFill"],
            ["lineStyle"], ["beginFill", "#fffdf6"], ["drawRect", w / 2 - 59, h / 2 - 5, 22, 6], ["endFill"],
            ["lineStyle"], ["beginFill", SEA], ["drawCircle", -w / 2 + 16, -h / 2 + 14, 5], ["endFill"]]


symbols["RadioBubbleNews"] = {"base": "Sprite", "children": [
    text("txt_news", -150, -16, 300, 32, 20, "#3a2a20", "", multiline=True, wordWrap=True, font="IPAGothic")]}
symbols["RadioBubbleMC"] = {"class": "RadioBubbleMC", "children": [
    shape(bubble(330, 62), "mc_speechBubbleOneRows"),
    shape(bubble(330, 96), "mc_speechBubbleTwoRows"),
    {"name": "mc_news", "kind": "symbol", "symbol": "RadioBubbleNews"},
]}

# ---- year plate: a wooden board hung at the top left
symbols["TitleMC"] = {"class": "TitleMC", "children": [
    shape([["lineStyle", 2, WOOD_DARK], ["moveTo", 40, -30], ["lineTo", 60, 4], ["moveTo", 230, -30],
           ["lineTo", 210, 4]]),
    shape([["beginFill", "#000000", 0.15], ["drawRoundRect", 3, 5, 270, 88, 18], ["endFill"],
           ["lineStyle", 3, LINE], ["beginFill", WOOD], ["drawRoundRect", 0, 0, 270, 88, 18], ["endFill"],
           ["lineStyle"], ["beginFill", "#9c6a49"], ["drawRoundRect", 8, 8, 254, 10, 5], ["endFill"],
           ["beginFill", WOOD_DARK], ["drawCircle", 60, 8, 4], ["drawCircle", 210, 8, 4], ["endFill"]]),
    text("txt_christianEra", 6, 12, 258, 40, 28, "#fff4df", "1982年/昭和57年"),
    shape([["lineStyle", 1, "#c79a74"], ["moveTo", 30, 54], ["lineTo", 240, 54]]),
    text("txt_anniversary", 6, 55, 258, 30, 20, "#f3d9b0", "0年目"),
]}

# ---- guest counter: guests still to come before the next key person
person_icon = [["lineStyle"], ["beginFill", SEA], ["drawCircle", 0, -10, 8], ["endFill"],
               ["beginFill", SEA], ["drawRoundRect", -11, 0, 22, 16, 8], ["endFill"]]
symbols["NumberPeopleMC"] = {"class": "NumberPeopleMC", "children": [
    shape([["beginFill", "#000000", 0.15], ["drawRoundRect", 3, 5, 150, 88, 22], ["endFill"],
           ["lineStyle", 3, LINE], ["beginFill", CREAM], ["drawRoundRect", 0, 0, 150, 88, 22], ["endFill"],
           ["lineStyle"], ["beginFill", "#f4dcc0"], ["drawRoundRect", 6, 6, 138, 26, 14], ["endFill"]]),
    text("txt_label", 0, 6, 150, 26, 16, "#7a4a2c", "つぎの物語まで"),
    shape(person_icon, x=30, y=62),
    text("txt_numberPeople", 46, 34, 100, 50, 36, "#192E40", "0人"),
]}


# ---- hint windows
def hand(rot=0):
    """A pointing hand whose fingertip is the origin (pointing up)."""
    return shape([["lineStyle", 3, LINE], ["beginFill", "#ffe3c8"], ["drawRoundRect", -9, 0, 18, 46, 9], ["endFill"],
                  ["lineStyle", 3, LINE], ["beginFill", "#ffe3c8"], ["drawRoundRect", -24, 30, 50, 46, 18],
                  ["endFill"], ["lineStyle", 2, LINE], ["moveTo", -12, 44], ["lineTo", -12, 56],
                  ["moveTo", 2, 46], ["lineTo", 2, 58], ["lineStyle"], ["beginFill", "#ffffff", 0.7],
                  ["drawEllipse", -5, 4, 6, 12], ["endFill"]], rotation=rot)


def panel(w, h, lines_, size=24):
    return {"base": "Sprite", "children": [
        shape([["beginFill", "#000000", 0.18], ["drawRoundRect", -w / 2 + 3, 4, w, h, 26], ["endFill"],
               ["lineStyle", 4, "#ffffff"], ["beginFill", RED], ["drawRoundRect", -w / 2, 0, w, h, 26],
               ["endFill"]]),
        text("txt_hint", -w / 2 + 10, 10, w - 20, h - 16, size, "#fff8ec", lines_, multiline=True, leading=4)]}


symbols["TutorialHandPoint"] = {"frames": 24, "children": [
    dict(hand(), keys=[{"frame": 1, "y": 8}, {"frame": 12, "y": -4}, {"frame": 24, "y": 8}])]}
# Centred 30 px above its origin: the hint puts the origin 32 px above the top of the guest's figure, where the
# order balloon's tail ends.
symbols["TutorialCircle"] = {"frames": 24, "children": [
    shape([["lineStyle", 6, ORANGE], ["drawCircle", 0, -30, 62], ["lineStyle", 2, "#ffffff"], ["drawCircle", 0, -30, 68]],
          keys=[{"frame": 1, "scale": 1, "alpha": 1}, {"frame": 12, "scale": 1.12, "alpha": 0.7},
                {"frame": 24, "scale": 1, "alpha": 1}])]}
symbols["Tutorial1OrderPanel"] = {"base": "Sprite", "children": [
    {"kind": "symbol", "symbol": "TutorialHandPoint", "x": 0, "y": 0},
    {"kind": "symbol", "symbol": "Tutorial1Text", "x": 0, "y": 84}]}
symbols["Tutorial1Text"] = panel(420, 90, "お客さまの注文です！\n料理ができあがるのを待ちましょう")
# Laid out for the order balloon of seat 2 (x 380 on the floor); setBalloonY moves both to the balloon's height,
# the text below the guest.
symbols["Tutorial1WindowMC"] = {"class": "Tutorial1WindowMC", "children": [
    {"name": "mc_circleAnim", "kind": "symbol", "symbol": "TutorialCircle", "x": 380, "y": 0},
    {"name": "mc_order", "kind": "symbol", "symbol": "Tutorial1OrderPanel", "x": 380, "y": 200},
]}
symbols["TutorialFinger"] = {"frames": 48, "labels": {"LOOP_POINT": 1}, "children": [
    dict(hand(), keys=[{"frame": 1, "x": 0, "y": 0, "alpha": 0}, {"frame": 6, "x": 0, "y": 0, "alpha": 1},
                       {"frame": 36, "x": 322, "y": -400, "alpha": 1}, {"frame": 44, "x": 322, "y": -400, "alpha": 0},
                       {"frame": 48, "x": 0, "y": 0, "alpha": 0}])]}
symbols["TutorialTrajectory"] = {"base": "Sprite", "children": [shape(
    [["lineStyle", 5, "#ffffff", 0.9]] + sum([[["moveTo", 322 * t / 14, -400 * t / 14],
                                               ["lineTo", 322 * (t + 0.5) / 14, -400 * (t + 0.5) / 14]]
                                              for t in range(0, 14)], []) +
    [["lineStyle", 4, "#ffffff"], ["beginFill", ORANGE], ["moveTo", 336, -418], ["lineTo", 336, -384],
     ["lineTo", 306, -404], ["lineTo", 336, -418], ["endFill"]])]}
# Inside the kitchen bar: from the first slot (58, 88) up to the counter seat 2.
symbols["Tutorial2WindowMC"] = {"class": "Tutorial2WindowMC", "children": [
    {"name": "mc_circleAnim", "kind": "symbol", "symbol": "TutorialCircle", "x": 58, "y": 112, "scale": 0.8},
    {"name": "mc_trajectory", "kind": "symbol", "symbol": "TutorialTrajectory", "x": 58, "y": 88},
    {"name": "mc_fingerAnim", "kind": "symbol", "symbol": "TutorialFinger", "x": 58, "y": 88},
    {"kind": "symbol", "symbol": "Tutorial2Text", "x": 480, "y": -130},
]}
symbols["Tutorial2Text"] = panel(300, 90, "できた料理を\nお客さまへ運ぼう！")
# Below the guest counter: points at the count.
symbols["Tutorial3Text"] = panel(420, 90, "この人数のお客さまが帰ると\n物語の人がやってきます")
symbols["Tutorial3WindowMC"] = {"class": "Tutorial3WindowMC", "children": [
    {"kind": "symbol", "symbol": "TutorialHandPoint", "x": 75, "y": 96},
    {"kind": "symbol", "symbol": "Tutorial3Text", "x": -60, "y": 180},
]}
symbols["Tutorial3SubBubble"] = {"base": "Sprite", "children": [
    shape([["beginFill", "#000000", 0.15], ["drawRoundRect", -197, 4, 400, 90, 26], ["endFill"],
           ["lineStyle", 4, RED], ["beginFill", "#fffdf6"], ["drawRoundRect", -200, 0, 400, 90, 26], ["endFill"]]),
    text("txt_hint", -190, 10, 380, 74, 23, "#7a3a2a", "物語の人には\n吹き出しの料理を出しましょう", multiline=True, leading=4)]}
# On the floor, below the counter seats (seat 1, where key persons sit, is the right one).
symbols["Tutorial3SubWindowMC"] = {"class": "Tutorial3SubWindowMC", "children": [
    {"name": "mc_speechBubble", "kind": "symbol", "symbol": "Tutorial3SubBubble", "x": 420, "y": 690}]}

with open(OUT, "w", encoding="utf-8") as f:
    json.dump({"symbols": symbols}, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(OUT))


# ---------------------------------------------------------------- the café scene's own layout
scene = {}
SCENE_OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "library", "store_scene.json")


def round_button(fill, icon, label):
    """A round HUD button centred on its origin, with a label under the icon, both inside the circle (a
    label reaching past the edge is white on the cream wall)."""
    return {"children": [
        shape([["beginFill", "#000000", 0.18], ["drawCircle", 2, 4, 40], ["endFill"],
               ["lineStyle", 3, LINE], ["beginFill", fill], ["drawCircle", 0, 0, 40], ["endFill"],
               ["lineStyle"], ["beginFill", "#ffffff", 0.25], ["drawEllipse", -24, -34, 40, 18], ["endFill"]]),
        shape(icon),
        text("txt_label", -36, 3, 72, 20, 13, "#fff8ec", label),
    ]}


menu_icon = [["lineStyle"], ["beginFill", "#fff8ec"], ["drawRoundRect", -16, -28, 32, 5, 3],
             ["drawRoundRect", -16, -19, 32, 5, 3], ["drawRoundRect", -16, -10, 32, 5, 3], ["endFill"]]
book_icon = [["lineStyle", 2, LINE], ["beginFill", "#fff8ec"], ["moveTo", 0, -26], ["curveTo", -9, -31, -19, -29],
             ["lineTo", -19, -3], ["curveTo", -9, -5, 0, 0], ["curveTo", 9, -5, 19, -3], ["lineTo", 19, -29],
             ["curveTo", 9, -31, 0, -26], ["endFill"], ["moveTo", 0, -26], ["lineTo", 0, 0]]
scene["StoreMenuButton"] = round_button(RED, menu_icon, "メニュー")
book = round_button(SEA, book_icon, "ずかん")
book["children"].append({"name": "mc_inp", "kind": "symbol", "symbol": "StoreBadge", "x": 28, "y": -30})
scene["StorePictureBookButton"] = book
scene["StoreBadge"] = {"children": [
    shape([["lineStyle", 2, "#ffffff"], ["beginFill", "#e53b2f"], ["drawCircle", 0, 0, 13], ["endFill"]]),
    text("txt_mark", -12, -13, 24, 26, 18, "#ffffff", "!")]}
scene["StoreVisitSoonButton"] = {"children": [
    shape([["beginFill", "#000000", 0.18], ["drawRoundRect", -98, -28, 200, 60, 30], ["endFill"],
           ["lineStyle", 3, LINE], ["beginFill", ORANGE], ["drawRoundRect", -100, -32, 200, 60, 30], ["endFill"],
           ["lineStyle", 2, LINE], ["beginFill", "#fff8ec"], ["drawRoundRect", -84, -18, 34, 26, 6], ["endFill"],
           ["beginFill", LINE], ["moveTo", -72, -12], ["lineTo", -60, -5], ["lineTo", -72, 2], ["endFill"]]),
    text("txt_label", -46, -22, 140, 32, 22, "#5a3418", "すぐ来店"),
]}
scene["StoreDevButton"] = {"children": [
    shape([["lineStyle", 2, LINE], ["beginFill", "#dddddd"], ["drawRoundRect", -30, -20, 60, 40, 10], ["endFill"]])]}
scene["FadeMC"] = {"base": "Sprite", "children": [
    shape([["beginFill", "#000000"], ["drawRect", -400, -200, 1440, 1520], ["endFill"]])]}
scene["StoreScene"] = {"class": "StoreScene", "children": [
    shape([["beginFill", "#f3e3c7"], ["drawRect", -400, -200, 1440, 1520], ["endFill"]], "bg_wall"),
    {"name": "mc_guestArea", "kind": "symbol", "symbol": "GuestAreaMC"},
    {"name": "mc_kitchenBar", "kind": "symbol", "symbol": "KitchenBarMC", "y": 950},
    {"name": "mc_title", "kind": "symbol", "symbol": "TitleMC", "x": 14, "y": 24},
    {"name": "mc_numberPeople", "kind": "symbol", "symbol": "NumberPeopleMC", "x": 296, "y": 24},
    {"name": "button_pictureBook", "kind": "symbol", "symbol": "StorePictureBookButton", "x": 500, "y": 66},
    {"name": "button_menu", "kind": "symbol", "symbol": "StoreMenuButton", "x": 590, "y": 66},
    {"name": "button_storySkip", "kind": "symbol", "symbol": "StoreVisitSoonButton", "x": 548, "y": 918,
     "scale": 0.8},
    {"name": "button_testTime", "kind": "symbol", "symbol": "StoreDevButton", "x": 40, "y": 150},
    {"name": "button_testQuick", "kind": "symbol", "symbol": "StoreDevButton", "x": 110, "y": 150},
    {"name": "mc_swipeMenu", "kind": "symbol", "symbol": "SwipeMenuMC"},
    {"name": "pop_conversation", "kind": "symbol", "symbol": "ConversationPop"},
]}

with open(SCENE_OUT, "w", encoding="utf-8") as f:
    json.dump({"symbols": scene}, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(SCENE_OUT))
