"""Expands a hunspell dictionary into its word forms, honouring the dictionary's FLAG setting.

unmunch reads one byte per flag, so on dictionaries with UTF-8 or long flags it makes forms that
the dictionary never allows. This reader parses flags as the .aff file says and applies suffixes,
prefixes, cross products and one level of continuation classes. Flags named in `skip` are left
out (for instance the classes that attach pronouns to a verb), and so are the rules of a flag
whose "strip>add" matches that flag's regex in `flag_rules` (pronouns on participles only);
`expand_dictionary` tells which forms only those classes or rules make. A `fits` test keeps only
the forms a table can use: the elided articles alone give the Italian dictionary 31 million forms,
all with an apostrophe.
"""

import re
import unicodedata


def letters_only(text):
    """Letters (and combining marks, which NFC may fold into them) and nothing else."""
    return all(c.isalpha() or unicodedata.combining(c) for c in text)


def table_form_fits(max_len):
    """The forms a table can hold: letters only, at most max_len of them."""
    return lambda w: len(w) <= max_len and letters_only(w)


def _split_flags(text, mode):
    if mode == "long":
        return [text[i:i + 2] for i in range(0, len(text) - 1, 2)]
    if mode == "num":
        return [f for f in text.split(",") if f]
    return list(text)  # one character a flag (ASCII or UTF-8)


class Affixes:
    def __init__(self, aff_path):
        self.mode = "char"
        self.encoding = "ISO8859-1"
        self.needaffix = None
        self.onlyincompound = None
        self.forbidden = None
        self.rules = {}  # flag -> (kind, cross, [(strip, add, cont_flags, regex)])
        with open(aff_path, "rb") as f:
            raw = f.read()
        m = re.search(rb"^SET\s+(\S+)", raw, re.M)
        if m:
            self.encoding = m.group(1).decode("ascii")
        text = raw.decode(self.encoding, errors="replace")
        lines = text.splitlines()
        i = 0
        while i < len(lines):
            parts = lines[i].split()
            i += 1
            if not parts:
                continue
            key = parts[0]
            if key == "FLAG" and len(parts) > 1:
                self.mode = {"UTF-8": "char", "long": "long", "num": "num"}.get(parts[1], "char")
            elif key == "NEEDAFFIX" and len(parts) > 1:
                self.needaffix = parts[1]
            elif key == "ONLYINCOMPOUND" and len(parts) > 1:
                self.onlyincompound = parts[1]
            elif key == "FORBIDDENWORD" and len(parts) > 1:
                self.forbidden = parts[1]
            elif key in ("SFX", "PFX") and len(parts) >= 4 and parts[2] in ("Y", "N"):
                flag, cross, n = parts[1], parts[2] == "Y", int(parts[3])
                entries = []
                for _ in range(n):
                    p = lines[i].split()
                    i += 1
                    if len(p) < 4:
                        continue
                    strip = "" if p[2] == "0" else p[2]
                    add, _, cont = p[3].partition("/")
                    add = "" if add == "0" else add
                    cond = p[4] if len(p) > 4 else "."
                    pat = ("^" + cond) if key == "PFX" else (cond + "$")
                    entries.append((strip, add, _split_flags(cont, self.mode), re.compile(pat)))
                self.rules.setdefault(flag, (key, cross, []))[2].extend(entries)

    def flags(self, text):
        return _split_flags(text, self.mode)

    def _suffixed(self, word, flag, skip_rule=None, flag_rules=None):
        kind, cross, entries = self.rules.get(flag, (None, False, []))
        if kind != "SFX":
            return
        own = (flag_rules or {}).get(flag)
        for strip, add, cont, rx in entries:
            rule = (strip or "0") + ">" + (add or "0")
            if skip_rule and skip_rule.search(strip + ">" + add):
                continue
            if own and own.search(rule):
                continue
            if rx.search(word) and (not strip or word.endswith(strip)):
                yield word[: len(word) - len(strip)] + add, cont, cross

    def _prefixed(self, word, flag):
        kind, cross, entries = self.rules.get(flag, (None, False, []))
        if kind != "PFX":
            return
        for strip, add, cont, rx in entries:
            if rx.search(word) and (not strip or word.startswith(strip)):
                yield add + word[len(strip):], cont, cross

    def expand(self, stem, flags, skip=(), skip_rule=None, fits=None, flag_rules=None):
        """Forms of one dictionary entry; forms made through a flag in skip, or through a rule
        whose "strip>add" matches the regex skip_rule (or its flag's regex in flag_rules), are
        left out, and so are forms that fail fits."""
        out = self._expand(stem, flags, skip, skip_rule, fits is not None, flag_rules)
        return {w for w in out if fits(w)} if fits else out

    def _expand(self, stem, flags, skip, skip_rule, letters, flag_rules=None):
        fl = [f for f in flags if f not in skip]
        out = set()
        if not (self.needaffix in flags or self.onlyincompound in flags or self.forbidden in flags):
            out.add(stem)
        sfx = []
        for f in fl:
            for form, cont, cross in self._suffixed(stem, f, skip_rule, flag_rules):
                cont = [c for c in cont if c not in skip]
                if self.needaffix not in cont and self.onlyincompound not in cont:
                    out.add(form)
                sfx.append((form, cross))
                for c in cont:
                    for form2, _, cross2 in self._suffixed(form, c, skip_rule, flag_rules):
                        out.add(form2)
                        sfx.append((form2, cross and cross2))
        for f in fl:
            kind, pcross, entries = self.rules.get(f, (None, False, []))
            if kind != "PFX":
                continue
            for strip, add, _, rx in entries:
                if not rx.search(stem) or (strip and not stem.startswith(strip)):
                    continue
                if letters and not letters_only(add):
                    continue  # every form it makes starts with the mark (an elision: "dell'")
                out.add(add + stem[len(strip):])
                if pcross:
                    for sf, scross in sfx:
                        if scross:
                            out.add(add + sf[len(strip):])
        return out


def read_dic(dic_path, aff):
    """(stem, flags) of every entry of a .dic file."""
    with open(dic_path, encoding=aff.encoding, errors="replace") as f:
        next(f, None)  # the entry count
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or line.startswith("\t"):
                continue
            word = line.split()[0] if "\t" in line else line.split(" ")[0]
            word, _, flags = word.partition("/")
            word = word.replace("\\/", "/")
            yield word, aff.flags(flags)


def expand_dictionary(aff_path, dic_path, skip=(), skip_rule=None, fits=None, flag_rules=None):
    """All forms of a dictionary that pass fits, and those of them that only the skipped flags
    or rules make. flag_rules: {flag: regex on "strip>add"} (0 for an empty side)."""
    aff = Affixes(aff_path)
    rx = re.compile(skip_rule) if skip_rule else None
    own = {f: re.compile(r) for f, r in (flag_rules or {}).items()}
    kept, skipped = set(), set()
    for stem, flags in read_dic(dic_path, aff):
        kept |= aff.expand(stem, flags, skip, rx, fits, own)
        if skip or rx or own:
            skipped |= aff.expand(stem, flags, fits=fits)
    return kept, skipped - kept


def non_ascii_flags(aff_path):
    return sorted(f for f in Affixes(aff_path).rules if any(ord(c) > 127 for c in f))
