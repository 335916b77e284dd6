"""Candidate-word filters that some languages add to the word rules, each switched on in `sources`.

- `maxExtraLettersPerWord`: at most this many letters beyond A to Z in one word.
- `expand` with skipped affix classes: a word that only those classes make (a verb with an
  attached pronoun) is dropped; the same form made by another class stays.
- `extraLettersLastOnly`: a letter beyond A to Z only as the last letter of a word.
- `table.letterContexts`: a letter only before, or after, some letters (Q before U).
- `dropRomanNumerals`: words that read as Roman numerals.
- words/<code>/rare.txt: exact forms, each with a reason, that a casual player would not take for
  a word of the language although the spelling dictionary holds them (the reading pass's finds).
"""

import os
import re
import unicodedata

import sources as src_mod

HERE = os.path.dirname(os.path.abspath(__file__))


def contexts_hold(word, contexts):
    """Each letter of a context rule stands only before (or after) one of the letters it names."""
    for c in contexts:
        for i, ch in enumerate(word):
            if ch != c["letter"]:
                continue
            if "before" in c and (i + 1 >= len(word) or word[i + 1] not in c["before"]):
                return False
            if "after" in c and (i == 0 or word[i - 1] not in c["after"]):
                return False
    return True


def rare_words(code):
    path = os.path.join(HERE, "words", code, "rare.txt")
    out = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                parts = line.split(None, 1)
                if len(parts) < 2:
                    raise SystemExit(f"{path}:{n}: a word needs a reason")
                out[unicodedata.normalize("NFC", parts[0]).upper()] = parts[1]
    return out

dropped = {}  # filter -> words it dropped, for the builder's report


def apply(lang, tier_of, raw_of):
    s = lang.cfg["sources"]
    extra = set(lang.cfg["table"].get("extraLetters", []))
    out = dict(tier_of)
    m = s.get("maxExtraLettersPerWord")
    if m is not None:
        bad = [w for w in out if src_mod.extra_letter_count(w, extra) > m]
        for w in bad:
            del out[w]
        dropped["more than %d letters beyond A to Z" % m] = len(bad)
    if s.get("extraLettersLastOnly"):
        bad = [w for w in out if any(c in extra for c in w[:-1])]
        for w in bad:
            del out[w]
        dropped["a letter beyond A to Z before the last"] = len(bad)
    if s.get("dropRomanNumerals"):
        roman = re.compile(r"M{0,4}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})")
        bad = [w for w in out if roman.fullmatch(w)]
        for w in bad:
            del out[w]
        dropped["Roman numeral"] = len(bad)
    contexts = lang.cfg["table"].get("letterContexts", [])
    if contexts:
        bad = [w for w in out if not contexts_hold(w, contexts)]
        for w in bad:
            del out[w]
        dropped["letter out of its context"] = len(bad)
    pron = src_mod.pronoun_forms(lang)
    if pron:
        bad = [w for w in out if raw_of[w] <= pron]
        for w in bad:
            del out[w]
        dropped["attached pronoun"] = len(bad)
    rare = rare_words(lang.code)
    if rare:
        bad = [w for w in out if w in rare]
        for w in bad:
            del out[w]
        dropped["rare"] = len(bad)
    return out
