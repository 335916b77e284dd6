"""Per-language word rules on the candidate words, each switched on by the language's `sources`.

- `maxExtraLettersPerWord`: at most this many letters beyond A to Z in one word.
- `expand` with skipped affix classes: a word that only those classes make (a verb with an
  attached pronoun) is dropped; the same form made by another class stays.
- `spellcheck`: hunspell dictionaries; a word stays when one of them accepts a source form of it.
- `denyStems`: {stem: reason}; every form that a dictionary entry of that stem makes is denied.
- `denyLists`: npm offensive-word lists (package and file); each single-word entry is denied as
  that exact word unless `keepWords` ({word: reason}) names it as an ordinary word.
"""

import json
import os
import re
import unicodedata

import affixes
import sources as src_mod

DEFAULT_SOURCES = os.path.join(src_mod.ROOT, "build", "levelsources", "node_modules")

dropped = {}  # rule -> number of words it dropped, for the builder's report


def _count(rule, n):
    dropped[rule] = dropped.get(rule, 0) + n


def read_deny_list(spec, sources_dir=DEFAULT_SOURCES):
    """Single words of one npm list, lower case, NFC."""
    path = os.path.join(sources_dir, spec["package"], spec["file"])
    with open(path, encoding="utf-8") as f:
        text = f.read()
    kind = spec.get("kind", "json")
    if kind == "json":
        data = json.loads(text)
        if "key" in spec:
            data = data[spec["key"]]
        words = data if isinstance(data, list) else list(data)
    else:  # an ES module: quoted keys or strings
        words = re.findall(r"^\s*'?([^\s':,]+)'?\s*[:,]", text, re.M)
    out = set()
    for w in words:
        w = unicodedata.normalize("NFC", str(w).strip().lower())
        if w and " " not in w:
            out.add(w)
    return out


def stem_forms(lang, stems):
    """Every form that a dictionary entry whose stem is listed makes (lower case)."""
    out = set()
    for name in lang.cfg["sources"].get("expand", {}):
        aff = affixes.Affixes(os.path.join(src_mod.HUNSPELL_DIR, name + ".aff"))
        for stem, flags in affixes.read_dic(os.path.join(src_mod.HUNSPELL_DIR, name + ".dic"), aff):
            if unicodedata.normalize("NFC", stem.lower()) in stems:
                out |= {unicodedata.normalize("NFC", w.lower()) for w in aff.expand(stem, flags)}
    return out | set(stems)


def denied_forms(lang):
    """The exact source forms (lower case) that the deny rules take out."""
    s = lang.cfg["sources"]
    keep = {unicodedata.normalize("NFC", w.lower()) for w in s.get("keepWords", {})}
    stems = {unicodedata.normalize("NFC", w.lower()) for w in s.get("denyStems", {})}
    out = stem_forms(lang, stems) if stems else set()
    for spec in s.get("denyLists", []):
        out |= read_deny_list(spec) - keep
    out |= {unicodedata.normalize("NFC", w.lower()) for w in s.get("denyForms", {})}
    return out - keep


def apply(lang, tier_of, raw_of):
    s = lang.cfg["sources"]
    extra = set(lang.cfg["table"].get("extraLetters", []))
    out = dict(tier_of)
    m = s.get("maxExtraLettersPerWord")
    if m is not None:
        bad = [w for w in out if src_mod.extra_letter_count(w, extra) > m]
        for w in bad:
            del out[w]
        _count("more than %d letters beyond A to Z" % m, len(bad))
    pron = src_mod.pronoun_forms(lang)
    if pron:
        bad = [w for w in out if raw_of[w] <= pron]
        for w in bad:
            del out[w]
        _count("attached pronoun", len(bad))
    if s.get("denyLists") or s.get("denyStems") or s.get("denyForms"):
        deny = denied_forms(lang)
        bad = [w for w in out if any(r.lower() in deny for r in raw_of[w])]
        for w in bad:
            del out[w]
        _count("offensive", len(bad))
    if s.get("spellcheck"):
        raws = [r for w in out for r in raw_of[w]]
        rejected = src_mod.hunspell_rejects(raws, s["spellcheck"])
        bad = [w for w in out if raw_of[w] <= rejected]
        for w in bad:
            del out[w]
        _count("spelling dictionary", len(bad))
    return out
