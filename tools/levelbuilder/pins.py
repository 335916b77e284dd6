"""Entries the configuration gives in part.

- `partial`: the given words lead the entry in their order; the rest of the entry comes from the
  given words' letter class, most common first, up to `size` (by default the given words, at
  least two). A class too small fails naming the index.
- `chosen`: an entry that must hold the given `letters`, of `size` words, taken from the most
  common unused class that its run and the index's rules allow.
Both become fixed entries of the table before the plan is made.
"""

import sys

import planrules


def key_of(word):
    return "".join(sorted(word))


def complete_partial(lang, pool):
    out = {}
    for p in lang.cfg.get("partial", []):
        t, given = p["index"], list(p["words"])
        size = p.get("size", max(2, len(given)))
        key = key_of(given[0])
        rest = sorted((s, w) for w, s in pool.items() if key_of(w) == key and w not in given)
        words = given + [w for _, w in rest][: max(0, size - len(given))]
        if len(words) < size:
            sys.exit(f"table index {t}: the letters of {given[0]} give {len(words)} words, want {size}")
        out[t] = words
    return out


def choose_required(lang, classes, rules):
    out = {}
    for c in lang.cfg.get("chosen", []):
        t, size, need = c["index"], c["size"], set(c["letters"])
        r = lang.run_of[t]
        lo, hi = lang.run_cfg(r).get("lengthRange", [3, 13])
        rl = rules[t]
        a, b = rl.get("length", (0, 99))
        forbid = rl.get("forbid", set())
        best = None
        for key, members in classes.items():
            L = len(key)
            if len(members) < size or not (max(lo, a) <= L <= min(hi, b)):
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
