#!/usr/bin/env python3
"""Screenshots of the game screen from the game binary, offscreen, driven by --level and --input.

    tools/screenshots/screenshots.py [--binary build/default/app/velmora-cup] [--out DIR] [--more]

Writes the README's pictures of the game screen (--more: some others too).

Each shot plays on a copy of one data folder whose level orders were drawn by a first run; the
level that holds a wanted table entry is read back from the plain store of that folder.
"""
import argparse
import contextlib
import itertools
import math
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANG_FILES = {0: "de", 1: "en"}


def words_of(lang, entry):
    with open(os.path.join(ROOT, "data", "levels", LANG_FILES[lang] + ".txt"), encoding="utf-8") as f:
        return f.read().split("\n")[entry].split("\t")


def position_of(data, entry):
    """(day, level) of a table entry in the saved orders."""
    with contextlib.closing(sqlite3.connect(os.path.join(data, "prefs.db"))) as db:
        rows = db.execute("select key, value from plain where key like 'SavedArray:Int:OrderDay%'").fetchall()
    for key, value in rows:
        rest = key[len("SavedArray:Int:OrderDay"):]
        if value == entry:
            return int(rest[0]), int(rest[1:])
    raise SystemExit("entry %d is in no saved order" % entry)


def entry_at(data, day, level):
    with contextlib.closing(sqlite3.connect(os.path.join(data, "prefs.db"))) as db:
        row = db.execute("select value from plain where key = ?", ("SavedArray:Int:OrderDay%d%d" % (day, level),)).fetchone()
    return row[0]


def solve(words, start):
    """Input lines that tap each word's tiles in order (tile k carries the target's letter k);
    returns the lines and the frame of the level's completion."""
    lines, frame = [], start
    length = len(words[0])
    for w in range(len(words)):
        for k in range(length):
            lines.append("%d tap gameLetter(Clone)#%d" % (frame + 2 * k, k))
        check = frame + 2 * (length - 1) + 34
        after = check + math.ceil((0.55 + 0.025 * length) * 60) + 1
        frame = after + 34 + 4
    return lines, after


def wrong_order(words):
    """Tile indexes of the target word (word 0) in an order that spells no word of the level."""
    letters = words[0]
    for order in itertools.permutations(range(len(letters))):
        if "".join(letters[k] for k in order) not in words:
            return list(order)
    raise SystemExit("every order of %s is a word" % letters)


def options():
    """The command line of the screenshot scripts: the game binary and the folder the shots go
    to, which is made."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "default", "app", "velmora-cup"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    parser.add_argument("--more", action="store_true", help="also the pictures that the README does not show")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    return args


def play(binary, data, script, lines, *extra, env=None):
    """Runs the game offscreen on the data folder `data`, driven by the input `lines`, which are
    written to `script` first."""
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([binary, "--offscreen", "--data-dir", data, "--input", script, *extra], check=True, env=env)


def main():
    args = options()
    work = tempfile.mkdtemp(prefix="velmora-shots-")
    base = os.path.join(work, "base")
    subprocess.run([args.binary, "--offscreen", "--data-dir", base, "--level", "1:0:0", "--frames", "1"], check=True)

    def shot(name, lang, entry=None, level=None, lines=(), day=0):
        data = os.path.join(work, name)
        shutil.copytree(base, data)
        if entry is not None:
            day, level = position_of(data, entry)
        play(args.binary, data, os.path.join(work, name + ".txt"), lines, "--level", "%d:%d:%d" % (lang, day, level))
        print("wrote", os.path.join(args.out, name + ".png"))

    out = lambda name: os.path.join(args.out, name + ".png")
    words = words_of(1, entry_at(base, 0, 0))
    taps, done = solve(words[:1], 75)
    shot("board-found", 1, level=0, lines=taps + ["%d screenshot %s" % (done + 40, out("board-found"))])
    order = wrong_order(words)
    taps = ["%d tap gameLetter(Clone)#%d" % (75 + 2 * i, k) for i, k in enumerate(order)]
    shot("wrong-word", 1, level=0, lines=taps + ["%d screenshot %s" % (75 + 2 * (len(order) - 1) + 36, out("wrong-word"))])
    shot("board-crowded", 0, entry=2168, lines=["120 screenshot " + out("board-crowded")])
    taps, done = solve(words_of(1, 77), 75)
    shot("panel-bonus", 1, entry=77, lines=taps + ["%d screenshot %s" % (done + 152 + 100, out("panel-bonus"))])
    if args.more:
        shot("board-3-letters", 1, entry=0, lines=["90 screenshot " + out("board-3-letters")])
        shot("board-13-letters-en", 1, entry=1162, lines=["120 screenshot " + out("board-13-letters-en")])
        shot("board-13-letters-de", 0, entry=1055, lines=["120 screenshot " + out("board-13-letters-de")])
        shot("clue-used", 1, entry=0, lines=["80 tap clues", "82 tap gameLetter(Clone)#1", "120 screenshot " + out("clue-used")])
        taps, done = solve(words_of(1, 0), 75)
        shot("panel", 1, entry=0, lines=taps + ["%d screenshot %s" % (done + 140, out("panel"))])
        shot("popup-settings", 1, entry=0, lines=["80 tap settings", "120 screenshot " + out("popup-settings")])
        shot("popup-language", 1, entry=0, lines=["80 tap settings", "115 tap buttonLang", "125 screenshot " + out("popup-language")])
        for name, level in (("popup-rate", 23), ("popup-rate-hints", 67)):
            taps, done = solve(words_of(1, entry_at(base, 0, level)), 75)
            shot(name, 1, level=level, lines=taps + ["%d screenshot %s" % (done + 202 + 40, out(name))])
    # Every day's last level solved, one run a day on one data folder: the first leaves a finished
    # day on the days screen, the last the end-of-game popup.
    last = os.path.join(work, "last")
    shutil.copytree(base, last)
    for day in range(7):
        taps, done = solve(words_of(1, entry_at(base, day, 316)), 75)
        if day == 0:
            taps.append("%d screenshot %s" % (done + 270, out("days-finished")))
        elif day == 6:
            taps.append("%d screenshot %s" % (done + 200, out("popup-end")))
        play(args.binary, last, os.path.join(work, "last.txt"), taps, "--level", "1:%d:316" % day, "--frames", str(done + 280))
    print("wrote", out("days-finished"))
    print("wrote", out("popup-end"))
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
