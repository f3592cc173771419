#!/usr/bin/env python3
"""Writes docs/CLASSES.md: every class and struct of game/ and runtime/include/rt/ with the header it is
declared in, so that a class is found from the docs alone. `--check` fails when the file is not current."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "docs", "CLASSES.md")
DECL = re.compile(r"^(?:class|struct) ([A-Za-z_][A-Za-z0-9_]*)(?: final)?\s*(?::|\{)")


def index():
    rows = {}
    for top in ("game", os.path.join("runtime", "include", "rt")):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith(".h"):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, ROOT)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = DECL.match(line)
                        if m:
                            rows.setdefault(m.group(1), set()).add(rel)
    return rows


def render(rows):
    out = ["# Classes", "",
           "Every class and struct declared at the top level of a header in game/ and runtime/include/rt/, with",
           "its header (written by `scripts/class-index.py`; the test command checks that it is current). The Map",
           "in ARCHITECTURE.md says what each folder holds; GLOSSARY.md explains the romanised words.", "",
           "| class | header |", "|---|---|"]
    for name in sorted(rows, key=str.lower):
        out.append("| `%s` | %s |" % (name, ", ".join(sorted(rows[name]))))
    return "\n".join(out) + "\n"


def main():
    text = render(index())
    if "--check" in sys.argv:
        current = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else ""
        if current != text:
            print("docs/CLASSES.md is not current: run python3 scripts/class-index.py", file=sys.stderr)
            return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
