"""Word sources beside the plain Debian lists: hunspell expansions and encodings.

A tier file named "hunspell:NAME" is the expansion of /usr/share/hunspell/NAME.dic by the
language's `expand` settings, cached in build/levelsources. A tier file named "words:NAME" is
the committed list words/<code>/NAME.txt: one word a line in its own spelling, then where it
comes from (a checker that accepts it); the spelling rule checks it like any other. Other tier files are read from
/usr/share/dict in the encoding the language names for them, and every line is taken as NFC.
"""

import hashlib
import os
import unicodedata

import affixes
import wordrules

HUNSPELL_DIR = "/usr/share/hunspell"
DICT_DIR = "/usr/share/dict"
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CACHE = os.path.join(ROOT, "build", "levelsources", "expanded")

_expansions = {}


def expansion(lang, name):
    """(forms, forms only the skipped affix classes make) of a hunspell dictionary."""
    if name in _expansions:
        return _expansions[name]
    opts = lang.cfg["sources"].get("expand", {}).get(name, {})
    own = lang.cfg.get("wordRules", {}).get("dictionaryDir")  # a fixture's own dictionaries
    folder = os.path.join(lang.root, own) if own else HUNSPELL_DIR
    aff = os.path.join(folder, name + ".aff")
    dic = os.path.join(folder, name + ".dic")
    skip = opts.get("skipFlags", [])
    if skip == "nonAscii":
        skip = affixes.non_ascii_flags(aff)
    if not own:
        os.makedirs(CACHE, exist_ok=True)
    max_len = lang.profile["maxLength"]
    fits = affixes.table_form_fits(max_len)
    flag_rules = opts.get("skipFlagRules", {})
    digest = hashlib.sha1(repr((skip, opts.get("skipRule"), os.path.getsize(dic), "letters", max_len,
                                sorted(flag_rules.items()) if flag_rules else None)).encode()).hexdigest()[:12]
    tag = f"{name}-{digest}"
    kept_path = os.path.join(CACHE, tag + ".forms.txt")
    skipped_path = os.path.join(CACHE, tag + ".skipped.txt")
    if own:
        kept, skipped = affixes.expand_dictionary(aff, dic, skip, opts.get("skipRule"), fits, flag_rules)
        _expansions[name] = (sorted(kept), skipped)
        return _expansions[name]
    if os.path.exists(kept_path) and os.path.exists(skipped_path):
        with open(kept_path, encoding="utf-8") as f:
            kept = f.read().split("\n")[:-1]
        with open(skipped_path, encoding="utf-8") as f:
            skipped = set(f.read().split("\n")[:-1])
    else:
        # Only forms a table can hold are kept (letters alone, not too long): the rest would
        # be dropped by every reader and can run to tens of millions (Italian elisions).
        kept, skipped = affixes.expand_dictionary(aff, dic, skip, opts.get("skipRule"), fits, flag_rules)
        kept = sorted(w for w in {unicodedata.normalize("NFC", w) for w in kept} if fits(w))
        skipped = {w for w in (unicodedata.normalize("NFC", w) for w in skipped) if fits(w)}
        with open(kept_path, "w", encoding="utf-8") as f:
            f.write("".join(w + "\n" for w in kept))
        with open(skipped_path, "w", encoding="utf-8") as f:
            f.write("".join(w + "\n" for w in sorted(skipped)))
    _expansions[name] = (kept, skipped)
    return _expansions[name]


def committed_words(lang, name):
    """The words of words/<code>/NAME.txt (lines "word source", as the other word files)."""
    path = os.path.join(lang.root, "words", lang.code, name + ".txt")
    if not os.path.exists(path):
        raise SystemExit(f"{path}: no such word list")
    return list(wordrules.read_word_file(path, lambda word: unicodedata.normalize("NFC", word)))


def source_lines(lang, f):
    """The lines of one tier file, NFC, without line ends."""
    if f.startswith("hunspell:"):
        return expansion(lang, f.split(":", 1)[1])[0]
    if f.startswith("words:"):
        return committed_words(lang, f.split(":", 1)[1])
    enc = lang.cfg["sources"].get("encodings", {}).get(f, "utf-8")
    with open(os.path.join(DICT_DIR, f), encoding=enc) as fh:
        return [unicodedata.normalize("NFC", line.rstrip("\n")) for line in fh]


def pronoun_forms(lang):
    """Source forms that only affix classes the language skips make (attached pronouns)."""
    out = set()
    for name in lang.cfg["sources"].get("expand", {}):
        out |= expansion(lang, name)[1]
    return out


def extra_letter_count(word, extra):
    return sum(1 for c in word if c in extra)
