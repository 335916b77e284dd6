#!/usr/bin/env python3
"""Screenshots of the start-up and the menu from the game binary, offscreen, driven by --input.

    tools/screenshots/menu_screenshots.py [--binary build/default/app/velmora-cup] [--out DIR]

Writes logo.png (the start-up scene of a first launch), days.png (the days screen) and
wednesday.png (Wednesday's level list, its first level solved). Every run plays the real
start-up on its own data folder, in English.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshots import entry_at, options, play, solve, words_of  # noqa: E402


def main():
    args = options()
    out = lambda name: os.path.abspath(os.path.join(args.out, name + ".png"))
    work = tempfile.mkdtemp(prefix="velmora-menu-shots-")
    env = dict(os.environ, LANG="en_US.UTF-8", LC_ALL="", LC_MESSAGES="")

    def run(data, lines, *extra):
        play(args.binary, data, os.path.join(work, "input.txt"), lines, *extra, env=env)

    try:
        data = os.path.join(work, "data")
        # A first launch: the start-up scene shows before its fade to the game screen.
        run(data, ["8 screenshot " + out("logo"), "60 key back"])
        # Wednesday's first level, solved on the game screen.
        taps, done = solve(words_of(1, entry_at(data, 2, 0)), 75)
        run(data, taps + ["%d key back" % (done + 10)], "--level", "1:2:0")
        # A later launch: the days screen, then Wednesday's list.
        run(data, ["70 screenshot " + out("days"), "75 tap buttonLevel3", "110 screenshot " + out("wednesday")])
        for name in ("logo", "days", "wednesday"):
            print("wrote", out(name))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
