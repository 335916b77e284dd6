"""Word rules of the level builder: which candidate words a table may use.

Every language configures the rules in the "wordRules" block of languages/<code>.json and in
its word files, words/<code>/{names,offensive,keep,unknown}.txt. Rules, in order:
  1 spelling   a spelling dictionary (hunspell) accepts the word in its real spelling
  2 names      not a name or an abbreviation (case signals, dictionary flags, the names list)
  3 offensive  not offensive in any inflected form (offensive list, npm lists, dictionary flags)
  reading      not a word that a reader of the table found a casual player would not know
Words are held in their table form (capitals, with the configured replacements such as ß -> SS);
the rules restore the real spellings from it.
"""

import collections
import itertools
import json
import os
import re
import subprocess

HUNSPELL_DIR = "/usr/share/hunspell"
RULES = ("spelling", "names", "offensive", "reading")


# ---------------------------------------------------------------- word files

def read_word_file(path, table_form):
    """Lines "WORD reason"; '#' starts a comment line. Returns {table form: (reason, exact)}.

    A word prefixed with '=' stands for that exact word only, not for its inflected forms."""
    out = {}
    if not os.path.exists(path):
        return out
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            if len(parts) < 2:
                raise SystemExit(f"{path}:{n}: a word needs a reason")
            word, reason = parts
            exact = word.startswith("=")
            out[table_form(word.lstrip("="))] = (reason, exact)
    return out


# ---------------------------------------------------------------- hunspell

class Dictionary:
    """One hunspell dictionary: its affix flags and its stems with their flags."""

    def __init__(self, name):
        self.name = name
        self.path = os.path.join(HUNSPELL_DIR, name)
        self.flag_type = "char"
        self.aliases = []
        self.keys = {}
        with open(self.path + ".aff", encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.split()
                if not parts:
                    continue
                if parts[0] == "FLAG" and len(parts) > 1:
                    self.flag_type = parts[1]
                elif parts[0] == "AF" and len(parts) > 1 and not parts[1].isdigit():
                    self.aliases.append(parts[1])
                elif parts[0] in ("NOSUGGEST", "FORBIDDENWORD", "KEEPCASE", "ONLYINCOMPOUND",
                                  "NEEDAFFIX", "COMPOUNDFLAG", "COMPOUNDBEGIN", "COMPOUNDMIDDLE",
                                  "COMPOUNDEND") and len(parts) > 1:
                    self.keys[parts[0]] = parts[1]
        self._entries = None

    def split_flags(self, s):
        if self.aliases and s.isdigit():
            s = self.aliases[int(s) - 1]
        if self.flag_type == "long":
            return {s[i:i + 2] for i in range(0, len(s), 2)}
        if self.flag_type == "num":
            return set(s.split(","))
        return set(s)

    def entries(self):
        """{stem as written: set of flags}, every stem of the .dic file."""
        if self._entries is None:
            self._entries = collections.defaultdict(set)
            with open(self.path + ".dic", encoding="utf-8", errors="replace") as f:
                next(f, None)  # the entry count
                for line in f:
                    if line[:1] in ("\t", "#") or not line.strip():
                        continue
                    field = line.split()[0]
                    m = re.match(r"((?:[^/\\]|\\.)+)(?:/(\S*))?$", field)
                    if not m:
                        continue
                    word = m.group(1).replace("\\/", "/")
                    self._entries[word] |= self.split_flags(m.group(2) or "")
        return self._entries

    def flagged(self, key):
        flag = self.keys.get(key)
        if flag is None:
            return set()
        return {w for w, fl in self.entries().items() if flag in fl}

    def _run(self, mode, words):
        text = "".join(w + "\n" for w in words)
        out = subprocess.run(["hunspell", "-d", self.path, "-i", "UTF-8", mode], input=text,
                             capture_output=True, text=True, encoding="utf-8", check=True)
        return out.stdout

    def rejected(self, words):
        """The words of a list that the dictionary does not accept."""
        return set(self._run("-l", words).split("\n")) - {""}

    def stems(self, words):
        """{word: set of stems}, from hunspell's stemmer."""
        out = collections.defaultdict(set)
        for block in self._run("-s", words).split("\n\n"):
            for line in block.split("\n"):
                parts = line.split()
                if len(parts) >= 2:
                    out[parts[0]].add(parts[1])
        return out


# ---------------------------------------------------------------- rules

class WordRules:
    def __init__(self, code, cfg, here, sources_dir):
        self.code = code
        self.cfg = cfg
        self.sources_dir = sources_dir
        self.replace = [tuple(p) for p in cfg.get("replace", [])]  # real -> table, e.g. ["ß", "SS"]
        self.dicts = [Dictionary(n) for n in cfg["hunspell"]]
        folder = os.path.join(here, "words", code)
        self.names_list = read_word_file(os.path.join(folder, "names.txt"), self.table_form)
        self.offensive_list = read_word_file(os.path.join(folder, "offensive.txt"), self.table_form)
        self.keep_list = read_word_file(os.path.join(folder, "keep.txt"), self.table_form)
        self.unknown_list = read_word_file(os.path.join(folder, "unknown.txt"), self.table_form)
        self.npm_entries = self._npm_lists()
        self.deny_stems, self.deny_exact = self._offensive_stems()
        self.source_spellings = {}  # table form -> spellings the lists wrote before folding (geëerd)
        self.readings = {}    # table form -> accepted real spellings
        self.stems_of = {}    # real spelling -> stems (real spellings)

    # Table form and its real spellings.
    def table_form(self, s):
        for a, b in self.replace:
            s = s.replace(a, b.lower())
        return s.upper()

    def spellings(self, word):
        """Every real spelling that the table form may stand for."""
        bases = {word.lower()}  # lower case keeps ß, which has no capital of its own here
        for real, table in self.replace:
            table = table.lower()
            more = set()
            for b in bases:
                parts = b.split(table)
                for choice in itertools.product((table, real.lower()), repeat=len(parts) - 1):
                    more.add(parts[0] + "".join(c + p for c, p in zip(choice, parts[1:])))
            bases = more
        out = sorted(self.source_spellings.get(word, ()))
        for low in sorted(bases):
            for case in self.cfg.get("cases", ["lower"]):
                s = low if case == "lower" else low[:1].upper() + low[1:]
                if s not in out:
                    out.append(s)
        return out

    def _npm_lists(self):
        out = {}
        for ref in self.cfg.get("offensiveLists", []):
            for entry in read_npm_list(self.sources_dir, ref):
                entry = entry.strip()
                if re.fullmatch(r"[^\W\d_]+", entry):
                    out[self.table_form(entry)] = ref
        return out

    def _offensive_stems(self):
        stems, exact = {}, {}
        for w, (reason, ex) in self.offensive_list.items():
            (exact if ex else stems)[w] = reason
        for w, ref in self.npm_entries.items():
            if w in self.keep_list:
                reason, ex = self.keep_list[w]
                if ex:
                    exact.setdefault(w, "exact form only: " + reason)
                continue
            stems.setdefault(w, ref)
        for d in self.dicts:
            if d.name in self.cfg.get("noSuggestDenies", []):
                for w in d.flagged("NOSUGGEST"):
                    t = self.table_form(w)
                    if t not in self.keep_list and re.fullmatch(r"[^\W\d_]+", w):
                        stems.setdefault(t, d.name + " never suggests it")
        return stems, exact

    def check(self, words):
        """Reads every dictionary for the words (table forms) once."""
        spell = {w: self.spellings(w) for w in words if w not in self.readings}
        todo = sorted({s for ss in spell.values() for s in ss})
        accepted = set()
        for d in self.dicts:
            accepted |= set(todo) - d.rejected(todo)
        for w, ss in spell.items():
            self.readings[w] = [s for s in ss if s in accepted]
        need = sorted({s for w in spell for s in self.readings[w]} - set(self.stems_of))
        found = collections.defaultdict(set)
        for d in self.dicts:
            for s, st in d.stems(need).items():
                found[s] |= st
        for s in need:
            self.stems_of[s] = found.get(s, set())

    def stems(self, word):
        """Table forms of every stem of every reading, the word itself included."""
        out = {word}
        for s in self.readings.get(word, []):
            out |= {self.table_form(x) for x in self.stems_of.get(s, ())}
        return out

    # Rule 1.
    def spelled(self, word):
        return bool(self.readings.get(word))

    # Rule 2.
    def name_reason(self, word, case_names):
        for s in sorted(self.stems(word)):
            if s in self.names_list and (s == word or not self.names_list[s][1]):
                return "names list: " + self.names_list[s][0]
        if word in case_names:
            return case_names[word]
        flags = self.cfg.get("names", {}).get("nounFlags")
        readings = self.readings.get(word, [])
        if flags and readings and all(self._name_reading(r, flags) for r in readings):
            return "capitalised stem without a noun flag"
        return None

    def _name_reading(self, reading, noun_flags):
        if not reading[:1].isupper():
            return False
        seen = False
        for d in self.dicts:
            fl = noun_flags.get(d.name)
            if fl is None:
                continue
            entries = d.entries()
            for st in self.stems_of.get(reading, ()) | {reading}:
                if st not in entries:
                    continue
                if not st[:1].isupper() or entries[st] & set(fl):
                    return False
                seen = True
        return seen

    # Words the reading pass found unknown to a casual player.
    def unknown_reason(self, word):
        for s in sorted(self.stems(word)):
            if s in self.unknown_list and (s == word or not self.unknown_list[s][1]):
                return "unknown list: " + self.unknown_list[s][0]
        return None

    # Rule 3.
    def offensive_reason(self, word, denied_forms=None, known=()):
        if word in self.deny_exact:
            return self.deny_exact[word]
        for s in sorted(self.stems(word)):
            if s in self.deny_stems:
                return "stem " + s + ": " + self.deny_stems[s]
        if denied_forms and self.cfg.get("compoundParts"):
            # A compound of a denied form and another word.
            for i in range(3, len(word) - 2):
                a, b = word[:i], word[i:]
                if a in denied_forms and b in known or b in denied_forms and a in known:
                    return "compound of " + (a if a in denied_forms else b)
        return None


def read_npm_list(sources_dir, ref):
    """The entries of one npm list: "pkg/file.json" (a list, or an object's keys),
    "pkg/file.json#key" (the list under one key) or "pkg/file.js" (an ES module's keys or strings)."""
    path, _, key = ref.partition("#")
    with open(os.path.join(sources_dir, path), encoding="utf-8") as f:
        text = f.read()
    if path.endswith(".js"):
        return re.findall(r"^\s*'?([^\s':,]+)'?\s*[:,]", text, re.M)
    data = json.loads(text)
    if key:
        data = data[key]
    return [str(x) for x in data]


def case_signals(cfg, tiers_raw, ranking_raw, table_form):
    """Names told by capitals: {table form: reason}.

    tiers_raw: per tier, the raw words of its lists; ranking_raw: the ranking's raw words in order."""
    names_cfg = cfg.get("names", {})
    out = {}
    if names_cfg.get("listCase"):
        # A word that a smaller list holds only capitalised is a name even where a bigger
        # list holds it in lower case (Jane, Logan).
        first_cap, first_low = {}, {}
        for tier, words in enumerate(tiers_raw):
            for raw in words:
                t = table_form(raw)
                if raw[:1].isupper() and raw[1:] == raw[1:].lower():
                    first_cap.setdefault(t, tier)
                elif raw == raw.lower():
                    first_low.setdefault(t, tier)
        for t, tier in first_cap.items():
            if t in first_low and tier < first_low[t]:
                out[t] = "capitalised in a smaller list"
    if names_cfg.get("rankingCase"):
        # The ranking writes names capitalised; a word it ranks capitalised before any
        # lower-case form is a name.
        seen = set()
        for raw in ranking_raw:
            t = table_form(raw)
            if t in seen:
                continue
            seen.add(t)
            if raw[:1].isupper() and raw != raw.upper():
                out.setdefault(t, "the ranking writes it capitalised")
    return out


def write_denied(path, forms, header):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for line in header:
            f.write("# " + line + "\n")
        for w in sorted(forms):
            f.write(w + "\n")
