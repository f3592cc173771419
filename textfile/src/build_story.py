#!/usr/bin/env python3
"""Builds the story's generated data files from the sources in textfile/src/.

  ScenarioData.txt            from scenario_*.tsv (row-major blocks, file-name order)
  ScenarioChronologyData.txt  from chapters.tsv
  KeyPersonOrderData.txt      from chapters.tsv
  KeyPersonProfileData.txt    from persons.tsv, appearances filled from chapters.tsv

Every story body in ScenarioData.txt carries a phrase mark (U+200B ZERO WIDTH SPACE, never shown) between
two phrases, where a line would best be wrapped; the text layout prefers them to other legal breaks. The
phrases come from the Japanese phrase model of BudouX (tools/budoux, installed by scripts/setup.sh), read
and scored here by our own reader.

Usage: python3 textfile/src/build_story.py [--check]
  --check  only check the sources and compare with the files on disk; write nothing.
Exit status 1 when a source has an error, 2 when the phrase model is missing.
"""
import glob
import json
import os
import re
import sys

SRC = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(SRC)
ROOT = os.path.dirname(OUT)
PHRASE_MODEL = os.path.join(ROOT, "tools", "budoux", "node_modules", "budoux", "dist", "data", "models", "ja.js")
PHRASE_MARK = "\u200b"

SOUNDS = {
    "SE_BUTTON", "SE_KETTEI", "SE_LEAVING_STORE_1", "SE_LEAVING_STORE_2", "SE_LEAVING_STORE_3",
    "SE_ORDER", "SE_PLACE_PLATE", "SE_DOOR_OPEN", "SE_DOOR_CLOSE", "SE_DEKIAGARI_BELL",
    "SE_MASTER_TAP", "SE_PAPER_FRIP", "SE_NEW_MENU", "SE_PHONE_CALL", "SE_CAMERA",
    "SE_PHONE_HANGUP", "SE_FALL_DOWN",
}
MUSIC = {"MAIN1", "MAIN2", "MAIN3", "MAIN4", "MAIN5", "MAIN6", "AFTER_THANKYOU", "NEXT_DOOR", "ENDING"}
SUBS_WITH_SLOT = {"2003_2_sub", "2011_1_sub"}
TAG_RE = re.compile(r"^(OP_1|(\d{4})_(\d+)(_sub)?)$")
FULLWIDTH = str.maketrans("0123456789", "０１２３４５６７８９")
MAIN_TYPE = "メインストーリー"
SUB_TYPE = "サブストーリー"

errors = []


def err(where, text):
    errors.append(f"{where}: error: {text}")


def read_rows(path):
    """Data lines of a source file as (line number, cells); skips empty and # lines."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip(" ") or line.startswith("#"):
                continue
            rows.append((n, line.split("\t")))
    return rows


def read_table(path):
    """A data file of textfile/ as rows of cells, header included."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return [line.split("\t") for line in text.replace("\r\n", "\n").replace("\r", "\n").strip(" \n").split("\n")]


def check_cells(where, cells, count):
    if len(cells) != count:
        err(where, f"{len(cells)} cells, expected {count}")
        return False
    for i, c in enumerate(cells):
        if c == "" or c.strip(" ") != c:
            err(f"{where}:{i + 1}", "empty cell or a space at its ends")
            return False
    return True


class PhraseModel:
    """BudouX's phrase model: an AdaBoost sum over unigram (UW1-6), bigram (BW1-3) and trigram (TW1-4)
    features of the characters around each gap; a gap whose score is above 0 is a phrase boundary."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        start, end = text.find("{", text.find("exports.model")), text.rfind("}")
        if start < 0 or end < start:
            raise ValueError(f"{path}: no model object")
        self.model = json.loads(text[start:end + 1])
        self.base = -0.5 * sum(v for group in self.model.values() for v in group.values())

    def boundaries(self, text):
        """Indexes i (1 <= i < len) where a phrase begins at text[i]."""
        m, c, out = self.model, text, []
        get = lambda feature, key: m.get(feature, {}).get(key, 0)
        for i in range(1, len(c)):
            score = self.base
            if i > 2:
                score += get("UW1", c[i - 3]) + get("TW1", c[i - 3:i])
            if i > 1:
                score += get("UW2", c[i - 2]) + get("BW1", c[i - 2:i]) + get("TW2", c[i - 2:i + 1])
            score += get("UW3", c[i - 1]) + get("UW4", c[i]) + get("BW2", c[i - 1:i + 1])
            if i + 1 < len(c):
                score += get("UW5", c[i + 1]) + get("BW3", c[i:i + 2]) + get("TW3", c[i - 1:i + 2])
            if i + 2 < len(c):
                score += get("UW6", c[i + 2]) + get("TW4", c[i:i + 3])
            if score > 0:
                out.append(i)
        return out


KATAKANA = re.compile(r"[\u30a1-\u30fa\u30fc\u31f0-\u31ff]")


def mark_phrases(model, body, words):
    """The body with a phrase mark at every phrase boundary of each of its lines ("##" ends a line), except
    inside a katakana word and inside a key word of the row (coloured by its exact characters)."""
    lines = []
    for line in body.split("##"):
        keep = set()
        for w in words:
            for m in re.finditer(re.escape(w), line):
                keep.update(range(m.start() + 1, m.end()))
        out, last = [], 0
        for i in model.boundaries(line):
            if i in keep or (KATAKANA.match(line[i - 1]) and KATAKANA.match(line[i])):
                continue
            out.append(line[last:i])
            last = i
        out.append(line[last:])
        lines.append(PHRASE_MARK.join(out))
    return "##".join(lines)


def tag_key(tag):
    m = TAG_RE.match(tag)
    if tag == "OP_1":
        return (0, 0, 0)
    return (int(m.group(2)), int(m.group(3)), 1 if m.group(4) else 0)


def load_scenarios(speakers):
    blocks = []
    for path in sorted(glob.glob(os.path.join(SRC, "scenario_*.tsv"))):
        name = os.path.basename(path)
        cur = None
        for n, cells in read_rows(path):
            where = f"{name}:{n}"
            if not check_cells(where, cells, 3):
                continue
            if cur is None:
                if not TAG_RE.match(cells[0]):
                    err(where, f"expected a block header, got {cells[0]!r}")
                    continue
                cur = {"tag": cells[0], "type": cells[1], "title": cells[2], "lines": [], "where": where}
                continue
            if cells[0] == "end":
                if not cur["lines"]:
                    err(where, f"{cur['tag']} has no story line")
                blocks.append(cur)
                cur = None
                continue
            if cells == ["+", "+", "+"]:
                err(where, "a story line of three '+' would close the block")
            check_commands(where, cells, speakers)
            cur["lines"].append(cells)
        if cur is not None:
            err(f"{name}", f"block {cur['tag']} has no end line")
    return blocks


def check_commands(where, cells, speakers):
    cmd, speaker, body = cells
    if speaker != "　":
        names = speaker.replace(" ", "").split("&") if "&" in speaker else [speaker]
        for s in names:
            if s not in speakers:
                err(where, f"speaker {s!r} has no colour row")
    if "\t" in body:
        err(where, "TAB in body")
    if cmd == "+":
        return
    for c in cmd.split(","):
        if "font_size_" in c or "write_speed_" in c or "delay_" in c:
            v = c.split("_")[-1]
            if not v.isdigit():
                err(where, f"bad number in {c!r}")
        elif "impWord_" in c:
            w = c.replace("impWord_", "", 1)
            if not w or w not in body:
                err(where, f"key word {w!r} not in the body")
        elif any(p in c for p in ("chara_exit_", "chara_leave_", "chara_enter_shop_", "chara_sit_")):
            v = c.split("_")[-1]
            if not v.isdigit() or not (1 <= int(v) <= 101):
                err(where, f"bad slot in {c!r}")
        elif "fade_" in c:
            if not re.match(r"^fade_[wb]_\d+$", c):
                err(where, f"bad fade {c!r}")
        elif "SE_" in c:
            if c not in SOUNDS:
                err(where, f"unregistered effect {c!r}")
        elif "BGM_PLAY_" in c or "BGM_FADE_PLAY_" in c:
            if c.split("PLAY_", 1)[1] not in MUSIC:
                err(where, f"unregistered music {c!r}")
        elif c in ("BGM_STOP", "BGM_FADE_STOP"):
            pass
        else:
            err(where, f"unknown command {c!r}")


def main():
    check_only = "--check" in sys.argv[1:]
    colours = read_table(os.path.join(OUT, "CharacterColorCodeData.txt"))
    speakers = {r[0] for r in colours[1:] if r}

    # Chapters: tag, key person, required, released, persons.
    chapters = []
    for n, cells in read_rows(os.path.join(SRC, "chapters.tsv")):
        where = f"chapters.tsv:{n}"
        if cells[0] == "タグ":
            continue
        if check_cells(where, cells, 5):
            if not TAG_RE.match(cells[0]) or cells[0] == "OP_1":
                err(where, f"bad tag {cells[0]!r}")
                continue
            chapters.append((where, cells))
    tags = [c[1][0] for c in chapters]
    if len(set(tags)) != len(tags):
        err("chapters.tsv", "a tag stands twice")
    if tags != sorted(tags, key=tag_key):
        err("chapters.tsv", "tags are not in story order")

    # Persons.
    persons = []
    for n, cells in read_rows(os.path.join(SRC, "persons.tsv")):
        if cells[0] == "番号":
            continue
        if check_cells(f"persons.tsv:{n}", cells, 5):
            persons.append(cells)
    pyear = {int(p[0]): int(p[1]) for p in persons}
    if len(pyear) != len(persons):
        err("persons.tsv", "a person number stands twice")

    # Menu.
    menu = read_table(os.path.join(OUT, "MenuData.txt"))
    dishes = {int(r[0]) for r in menu[1:]}
    dmax = max(dishes)

    released = {1}
    rel_by = {}
    appearances = {}
    for where, (tag, key, req, rel, plist) in chapters:
        year = int(tag[:4])
        for p in plist.split(","):
            if not p.isdigit() or int(p) not in pyear:
                err(where, f"person {p!r} has no row")
            elif pyear[int(p)] > year:
                err(where, f"person {p} first appears in {pyear[int(p)]}, after {year}")
            else:
                appearances.setdefault(int(p), []).append(tag)
        is_keyed = not tag.endswith("_sub") and tag not in ("1982_0", "2017_1")
        if not is_keyed:
            if (key, req, rel) != ("-", "-", "-"):
                err(where, "a chapter without key person has '-' for key, required and released")
            continue
        k, q, r = int(key), int(req), int(rel)
        if k not in pyear:
            err(where, f"key person {k} has no row")
        elif str(k) not in plist.split(","):
            err(where, f"key person {k} is not among the persons")
        if r:
            if r in rel_by:
                err(where, f"dish {r} already released by {rel_by[r]}")
            if not (2 <= r < dmax):
                err(where, f"dish {r} cannot be released by a chapter")
            rel_by[r] = tag
        if q not in released and q != r:
            err(where, f"required dish {q} is not released yet")
        if r:
            released.add(r)
    for d in range(2, dmax):
        if d not in rel_by:
            err("chapters.tsv", f"dish {d} is released by no chapter")

    # Scenario blocks.
    blocks = load_scenarios(speakers)
    btags = [b["tag"] for b in blocks]
    if len(set(btags)) != len(btags):
        err("scenario", "a tag stands twice")
    if btags != sorted(btags, key=tag_key):
        err("scenario", "blocks are not in story order")
    planned = ["OP_1"] + tags
    for t in btags:
        if t not in planned:
            err("scenario", f"block {t} is not in chapters.tsv")
    missing = [t for t in planned if t not in btags]
    sub_no = 0
    for b in blocks:
        n = len(b["lines"])
        if not 15 <= n <= 40:
            err(b["where"], f"{b['tag']} has {n} story lines (15 to 40)")
        first = b["lines"][0][0] if b["lines"] else "+"
        if first != "+" and b["tag"] not in ("OP_1", "1982_0"):
            err(b["where"], "the first story line of a chapter carries no command (it would act while the story opens)")
        if b["tag"].endswith("_sub") and b["tag"] not in SUBS_WITH_SLOT:
            for line in b["lines"]:
                if "chara_" in line[0] or "BGM_" in line[0]:
                    err(b["where"], f"{b['tag']}: a sub story has no placed persons and its own music")
                    break
        if b["tag"].endswith("_sub"):
            sub_no += 1
            if not b["type"].startswith(SUB_TYPE):
                err(b["where"], "a sub story needs the type サブストーリー")
            b["type"] = f"{SUB_TYPE} {str(sub_no).translate(FULLWIDTH)}"
        elif b["type"] != MAIN_TYPE:
            err(b["where"], f"type must be {MAIN_TYPE}")

    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        return 1

    try:
        model = PhraseModel(PHRASE_MODEL)
    except (OSError, ValueError) as e:
        print(f"error: the phrase model cannot be read ({e}); run scripts/setup.sh", file=sys.stderr)
        return 2
    for b in blocks:
        for line in b["lines"]:
            if PHRASE_MARK in line[2]:
                err(b["where"], "a source body holds a phrase mark (U+200B); they are added here")
            words = [c.replace("impWord_", "", 1) for c in line[0].split(",") if "impWord_" in c]
            line[2] = mark_phrases(model, line[2], words)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        return 1

    outputs = {}
    # ScenarioData.txt, column-major: every line has the cells of every block.
    if blocks:
        height = max(len(b["lines"]) + 3 for b in blocks)
        grid = [[] for _ in range(height)]
        for b in blocks:
            col = [["タグ", "話者", "本文"], [b["tag"], b["type"], b["title"]]] + b["lines"] + [["end", "+", "+"]]
            col += [["+", "+", "+"]] * (height - len(col))
            for i in range(height):
                grid[i].extend(col[i])
        outputs["ScenarioData.txt"] = grid

    chron = [["通し番号", "年", "タグ", "登場人物"]]
    for i, (_, c) in enumerate(chapters, 1):
        chron.append([str(i), c[0][:4], c[0], c[4]])
    outputs["ScenarioChronologyData.txt"] = chron

    order = [["年", "キーパーソン", "注文料理", "解放料理"]]
    for _, c in chapters:
        if c[1] != "-":
            order.append([c[0], c[1], c[2], c[3]])
    outputs["KeyPersonOrderData.txt"] = order

    prof = [["番号", "初登場年", "名前", "プロフィール", "登場話", "年齢"]]
    for p in persons:
        app = appearances.get(int(p[0]))
        prof.append([p[0], p[1], p[2], p[3], ",".join(app) if app else "none", p[4]])
    outputs["KeyPersonProfileData.txt"] = prof

    stale = []
    for name, rows in outputs.items():
        text = "".join("\t".join(r) + "\n" for r in rows)
        path = os.path.join(OUT, name)
        if check_only:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if missing:
        print(f"note: {len(missing)} planned scenarios have no block yet: {', '.join(missing[:6])}"
              + (" ..." if len(missing) > 6 else ""), file=sys.stderr)
    if stale:
        print("stale: " + ", ".join(stale) + " (run without --check)", file=sys.stderr)
        return 1
    print(f"{len(blocks)} scenario blocks, {sum(len(b['lines']) for b in blocks)} story lines, "
          f"{len(chapters)} chapters planned, {len(persons)} persons")
    return 0


if __name__ == "__main__":
    sys.exit(main())
