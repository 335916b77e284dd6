"""Entries the builder picks for a letter rule (partly given entries: complete_partly).

- `chosen`: an entry that must hold the given `letters`, of `size` words, taken from the most
  common unused class that its run and the index's rules allow.
It becomes a fixed entry of the table before the plan is made.
"""

import sys

import planrules


def key_of(word):
    return "".join(sorted(word))


def choose_required(lang, classes, rules):
    out = {}
    for c in lang.cfg.get("chosen", []):
        t, size, need = c["index"], c["size"], set(c["letters"])
        r = lang.run_of[t]
        lo, hi = lang.run_cfg(r).get("lengthRange", [3, 13])
        counts = lang.run_cfg(r).get("lengthCounts")
        rl = rules[t]
        a, b = rl.get("length", (0, 99))
        forbid = rl.get("forbid", set())
        best = None
        for key, members in classes.items():
            L = len(key)
            if len(members) < size or not (max(lo, a) <= L <= min(hi, b)):
                continue
            if counts is not None and str(L) not in counts:
                continue
            if not need <= set(key) or forbid & set(key):
                continue
            if not planrules.cell_allowed(lang, r, L, size):
                continue
            score = (sum(s for s, _ in members[:size]) / size, key)
            if best is None or score < best[0]:
                best = (score, key)
        if best is None:
            sys.exit(f"table index {t}: no class of {size} words holds {sorted(need)}")
        key = best[1]
        out[t] = sorted(w for _, w in classes[key][:size])
        del classes[key]
    return out
