"""Targets beside counts, for the joint plan: the configured figures of values, runs, groups of
values and the whole table that the count rows of solve_plan do not cover.

- `mostCommonLength` (value, run): no length has more entries, nor more words, than it.
- `meanWordLength`, `meanLetters` (value, group, table): decimal strings; the mean rounds to them.
- `lettersRange` (value): the least and the most letters of one entry, both met.
- `entriesTwoThreeFourPlus` (run).
- `groups`: values taken together, with `entries`, `words`, `wordCountCounts`, `wordsByLength`.
- `entriesOfLength` (table): entries of the named lengths.
- `maxWordsByLength` (table): the most words an entry of a length holds.
- `cellCounts`: entries (and their words, `wordTotal`) of some `runs` (numbers, from-to),
  `values`, `lengths` and `words` ranges.
"""

import math
from decimal import Decimal


def rounding_bounds(text, count):
    """Integer totals whose mean over count rounds to the decimal text."""
    d = Decimal(text)
    half = Decimal(1).scaleb(d.as_tuple().exponent) / 2
    lo = (d - half) * count
    hi = (d + half) * count
    return math.ceil(lo), math.floor(hi) - (1 if hi == int(hi) else 0)


def group_values(lang):
    return [(g, set(g["values"])) for g in lang.cfg.get("groups", [])]


def cell_allowed(lang, r, L, k):
    """Letters-per-entry ranges of a value and word ceilings by length limit the cells."""
    v = lang.profile["runs"][r]["value"]
    vc = lang.cfg["values"].get(str(v), {})
    if "lettersRange" in vc:
        a, b = vc["lettersRange"]
        if not a <= L * k <= b:
            return False
    most = lang.cfg["table"].get("maxWordsByLength", {}).get(str(L))
    return most is None or k <= most


def cell_count_selects(spec, run_number, value, L, k):
    """Whether an entry of a run, value, length and word count falls under a cellCounts item."""
    if "runs" in spec and not spec["runs"][0] <= run_number <= spec["runs"][1]:
        return False
    if "values" in spec and value not in spec["values"]:
        return False
    if "lengths" in spec and not spec["lengths"][0] <= L <= spec["lengths"][1]:
        return False
    if "words" in spec and not spec["words"][0] <= k <= spec["words"][1]:
        return False
    return True


def add_rows(lang, var, add, inf):
    runs = lang.profile["runs"]
    lengths = sorted({L for _, L, _ in var})

    def where(pred):
        return [i for i, (r, L, k) in enumerate(var) if pred(r, L, k)]

    def mode_rows(sel, mode):
        for L in lengths:
            if L == mode:
                continue
            # entries
            row = [(i, 1) for i in where(lambda r, LL, k: sel(r) and LL == mode)]
            row += [(i, -1) for i in where(lambda r, LL, k: sel(r) and LL == L)]
            add(row, 0, inf)
            # words
            row = [(i, var[i][2]) for i in where(lambda r, LL, k: sel(r) and LL == mode)]
            row += [(i, -var[i][2]) for i in where(lambda r, LL, k: sel(r) and LL == L)]
            add(row, 0, inf)

    def mean_rows(sel, fig, words, entries):
        cols = where(lambda r, L, k: sel(r))
        if "meanWordLength" in fig:
            a, b = rounding_bounds(fig["meanWordLength"], words)
            add([(i, var[i][1] * var[i][2]) for i in cols], a, b)
        if "meanLetters" in fig:
            a, b = rounding_bounds(fig["meanLetters"], entries)
            add([(i, var[i][1] * var[i][2]) for i in cols], a, b)

    for v, vc in lang.cfg["values"].items():
        v = int(v)
        sel = lambda r, v=v: runs[r]["value"] == v
        if "mostCommonLength" in vc:
            mode_rows(sel, vc["mostCommonLength"])
        mean_rows(sel, vc, vc["words"], vc["entries"])
        if "lettersRange" in vc:
            for x in vc["lettersRange"]:
                add([(i, 1) for i in where(lambda r, L, k: sel(r) and L * k == x)], 1, inf)
        if "lengthRange" in vc:
            for L in set(vc["lengthRange"]):
                add([(i, 1) for i in where(lambda r, LL, k: sel(r) and LL == L)], 1, inf)
    for r, rc in enumerate(lang.cfg["runs"]):
        sel = lambda rr, r=r: rr == r
        if "mostCommonLength" in rc:
            mode_rows(sel, rc["mostCommonLength"])
        if "entriesTwoThreeFourPlus" in rc:
            two, three, four = rc["entriesTwoThreeFourPlus"]
            for test, n in ((lambda k: k == 2, two), (lambda k: k == 3, three), (lambda k: k >= 4, four)):
                add([(i, 1) for i in where(lambda rr, L, k: rr == r and test(k))], n, n)
    for g, vals in group_values(lang):
        sel = lambda r, vals=vals: runs[r]["value"] in vals
        cols = where(lambda r, L, k: sel(r))
        if "entries" in g:
            add([(i, 1) for i in cols], g["entries"], g["entries"])
        if "words" in g:
            add([(i, var[i][2]) for i in cols], g["words"], g["words"])
        for K, n in g.get("wordCountCounts", {}).items():
            add([(i, 1) for i in cols if var[i][2] == int(K)], n, n)
        for L, n in g.get("wordsByLength", {}).items():
            add([(i, var[i][2]) for i in cols if var[i][1] == int(L)], n, n)
        mean_rows(sel, g, g.get("words"), g.get("entries"))
    for spec in lang.cfg.get("cellCounts", []):
        cols = where(lambda r, L, k: cell_count_selects(spec, r + 1, runs[r]["value"], L, k))
        if "entries" in spec:
            add([(i, 1) for i in cols], spec["entries"], spec["entries"])
        if "wordTotal" in spec:
            add([(i, var[i][2]) for i in cols], spec["wordTotal"], spec["wordTotal"])
    t = lang.cfg["table"]
    for L, n in t.get("entriesOfLength", {}).items():
        add([(i, 1) for i in where(lambda r, LL, k: LL == int(L))], n, n)
    if "meanWordLength" in t or "meanLetters" in t:
        mean_rows(lambda r: True, t, t["words"], lang.profile["entries"])


def _indexes(spec):
    out = set()
    for x in spec:
        if isinstance(x, list):
            out.update(range(x[0], x[1] + 1))
        else:
            out.add(x)
    return out


def forbidden_letters(lang):
    """Per table index, the letters that the language's letter rules keep out of it."""
    n = lang.profile["entries"]
    out = [set() for _ in range(n)]
    for rule in lang.cfg.get("letterRules", []):
        letters = set(rule["letters"])
        where = set()
        if "only" in rule:
            where = set(range(n)) - _indexes(rule["only"])
        if "notAt" in rule:
            where |= _indexes(rule["notAt"])
        if "notAtValues" in rule:
            vals = set(rule["notAtValues"])
            where |= {t for t in range(n) if lang.values[t] in vals}
        where -= _indexes(rule.get("except", []))
        for t in where:
            out[t] |= letters
    return out
