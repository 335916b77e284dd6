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
import unicodedata

HUNSPELL_DIR = "/usr/share/hunspell"
RULES = ("spelling", "names", "offensive", "reading", "foreign", "roman", "accent", "variant")
ROMAN = re.compile(r"M{0,4}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})")


# ---------------------------------------------------------------- word files

def word_lines(path):
    """(line number, text) of each line of a word file that is not blank or a comment ('#');
    nothing when the file is absent."""
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if line and not line.startswith("#"):
                yield n, line


def read_word_file(path, table_form):
    """Lines "WORD reason"; '#' starts a comment line. Returns {table form: (reason, exact)}.

    A word prefixed with '=' stands for that exact word only, not for its inflected forms. A word
    ending in '-' is a joining form, the first part of compounds (FITT-): its key keeps the '-'."""
    out = {}
    for n, line in word_lines(path):
        parts = line.split(None, 1)
        if len(parts) < 2:
            raise SystemExit(f"{path}:{n}: a word needs a reason")
        word, reason = parts
        exact = word.startswith("=")
        joining = word.endswith("-") and len(word) > 1
        out[table_form(word.lstrip("=").rstrip("-")) + ("-" if joining else "")] = (reason, exact)
    return out


# ---------------------------------------------------------------- hunspell

class Dictionary:
    """One hunspell dictionary: its affix flags and its stems with their flags.

    A dictionary of a folder other than the system's (a test fixture's) is read by the builder's
    own affix reader instead of the hunspell command: a word is accepted when an entry makes it,
    and its stems are the entries that make it."""

    def __init__(self, name, folder=HUNSPELL_DIR):
        self.name = name
        self.path = os.path.join(folder, name)
        self.own_reader = folder != HUNSPELL_DIR
        self._forms = None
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

    def forms(self):
        """{form: stems} of the whole dictionary, by the builder's affix reader."""
        if self._forms is None:
            import affixes
            aff = affixes.Affixes(self.path + ".aff")
            self._forms = collections.defaultdict(set)
            for stem, flags in affixes.read_dic(self.path + ".dic", aff):
                for form in aff.expand(stem, flags):
                    self._forms[form].add(stem)
        return self._forms

    def _run(self, mode, words):
        text = "".join(w + "\n" for w in words)
        out = subprocess.run(["hunspell", "-d", self.path, "-i", "UTF-8", mode], input=text,
                             capture_output=True, text=True, encoding="utf-8", check=True)
        return out.stdout

    def rejected(self, words):
        """The words of a list that the dictionary does not accept."""
        if self.own_reader:
            return {w for w in words if w not in self.forms()}
        return set(self._run("-l", words).split("\n")) - {""}

    def stems(self, words):
        """{word: set of stems}, from hunspell's stemmer."""
        out = collections.defaultdict(set)
        if self.own_reader:
            for w in words:
                out[w] |= self.forms().get(w, set())
            return out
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
        folder = os.path.join(here, cfg["dictionaryDir"]) if "dictionaryDir" in cfg else HUNSPELL_DIR
        self.dicts = [Dictionary(n, folder) for n in cfg["hunspell"]]
        folder = os.path.join(here, "words", code)
        self.names_list = read_word_file(os.path.join(folder, "names.txt"), self.table_form)
        self.offensive_list = read_word_file(os.path.join(folder, "offensive.txt"), self.table_form)
        self.keep_list = read_word_file(os.path.join(folder, "keep.txt"), self.table_form)
        self.unknown_list = read_word_file(os.path.join(folder, "unknown.txt"), self.table_form)
        self.foreign_list = read_word_file(os.path.join(folder, "foreign.txt"), self.table_form)
        self.npm_entries = self._npm_lists()
        self.deny_stems, self.deny_exact = self._offensive_stems()
        self.endings = []     # the language's inflection endings (sources.endings)
        self.widened = set()  # deny stems found as stems of listed offensive forms
        self.accepted_by = collections.defaultdict(set)  # real spelling -> dictionaries accepting it
        self.variant_list = read_pairs(os.path.join(folder, "variants.txt"), self.table_form)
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
        self.joining = {}  # joining forms: the first part of a compound (FITT- of FITTA)
        for w, (reason, ex) in self.offensive_list.items():
            if w.endswith("-"):
                self.joining[w[:-1]] = reason
            else:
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

    def listed_offensive(self):
        """The words of offensive.txt that deny their inflections: not exact-only, not joining forms."""
        return sorted(w for w, (_, ex) in self.offensive_list.items() if not ex and not w.endswith("-"))

    def widen_denial(self):
        """After check(): a listed offensive form denies the forms of its own stems too (LESBEN
        denies LESBE and every form of it). Words of keep.txt never become deny stems."""
        for w in self.listed_offensive():
            reason = self.offensive_list[w][0]
            for s in sorted(self.stems(w) - {w}):
                if s not in self.keep_list and s not in self.deny_stems:
                    self.deny_stems[s] = "a stem of " + w + ": " + reason
                    self.widened.add(s)

    def compound_parts(self):
        """After check() of the deny stems: the denied words that count as parts of a compound (every
        deny stem), each with its joining forms: the word with a linking ending (`joins.add`, -S, -ES, -N, -EN unless set) or, from 4 letters
        on, without its last vowel (`joins.drop`, A or E unless set: FITTA -> FITT)."""
        parts = set(self.deny_stems)
        joins = self.cfg.get("joins", {})
        drop = joins.get("drop", "AE")
        add = joins.get("add", ["S", "ES", "N", "EN"])
        for d in sorted(parts):
            forms = [d + a for a in add]
            if len(d) >= 5 and d[-1] in drop:
                forms.append(d[:-1])
            for f in forms:
                if f not in self.keep_list:
                    self.joining.setdefault(f, "joining form of " + d)
        return parts

    def stemless(self, word):
        """True when the dictionary gives the word no stem (unknown, or known only as a compound)."""
        return not any(self.stems_of.get(s) for s in self.readings.get(word, []))

    def check(self, words):
        """Reads every dictionary for the words (table forms) once."""
        spell = {w: self.spellings(w) for w in words if w not in self.readings}
        todo = sorted({s for ss in spell.values() for s in ss})
        accepted = set()
        for d in self.dicts:
            took = set(todo) - d.rejected(todo)
            accepted |= took
            for s in took:
                self.accepted_by[s].add(d.name)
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

    # Words the reading pass found unknown to a casual player, and words of other languages.
    def unknown_reason(self, word):
        return self._listed(word, self.unknown_list, "unknown list: ")

    def foreign_reason(self, word):
        return self._listed(word, self.foreign_list, "foreign list: ")

    def _listed(self, word, listed, label):
        for s in sorted(self.stems(word)):
            if s in listed and (s == word or not listed[s][1]):
                return label + listed[s][0]
        return None

    def variant_pairs(self, classes):
        """Pairs of one class that spell one word: the committed pairs of variants.txt and, with two
        dictionaries or more, pairs that a spelling pattern of the language turns into each other
        where no dictionary takes both (CENTER only en_US, CENTRE only en_GB)."""
        out = {}
        patterns = self.cfg.get("variantPatterns", VARIANT_PATTERNS.get(self.code, []))
        names = {d.name for d in self.dicts}
        for members in classes:
            for a, b in itertools.combinations(sorted(members), 2):
                if (a, b) in self.variant_list:
                    out[(a, b)] = "variants list: " + self.variant_list[(a, b)]
                    continue
                why = self.ending_variant(a, b)
                if why:
                    out[(a, b)] = why
                    continue
                if len(names) < 2 or not patterns:
                    continue
                by = [set().union(*[self.accepted_by[s] for s in self.readings.get(w, [])] or [set()]) for w in (a, b)]
                if not by[0] or not by[1] or by[0] & by[1]:
                    continue  # each spelling of its own dictionaries only (METER, which both take, is data)
                p = variant_pattern(a, b, patterns)
                if p:
                    out[(a, b)] = "%s variants (%s / %s)" % (p, "+".join(sorted(by[0])), "+".join(sorted(by[1])))
        return out

    def ending_variant(self, a, b):
        """Two forms of one stem that differ only in an ending pair of `variantEndings` (Norwegian
        past tenses LOVET and LOVTE of love), unless the first is also another word (MØTET, the
        meeting, with its genitive MØTETS) or the pair is listed as an exception."""
        for v in self.cfg.get("variantEndings", []):
            x, y = v["pair"]
            for p, q in ((a, b), (b, a)):
                if not (p.endswith(x) and q == p[: -len(x)] + y):
                    continue
                base = p[: -len(x)]
                stem = base + v.get("stemEnding", "")
                also = v.get("unlessAlso")
                if " ".join(sorted((p, q))) in v.get("except", {}) or (also and self.readings.get(base + also)):
                    continue
                if stem in self.stems(p) and stem in self.stems(q):
                    return "%s and %s of %s" % (x, y, stem)
        return None

    def kept(self, word):
        """A word of keep.txt, read by a person and found ordinary."""
        return word in self.keep_list and not self.keep_list[word][1]

    def roman_reason(self, word, ranking):
        """A well-formed Roman numeral that neither the ranking nor keep.txt holds as a word (MIX,
        DIX stay where ranked)."""
        if ROMAN.fullmatch(word) and word not in ranking and not self.kept(word):
            return "reads as a Roman numeral"
        return None


    # Rule 3.
    def offensive_reason(self, word, denied_forms=None, parts=()):
        """Why a word is offensive, or None. denied_forms: every form denied without the compound
        rule; parts: the words a compound may be made of (spelled, not names)."""
        if word in self.deny_exact:
            return self.deny_exact[word]
        if word in self.keep_list and not self.keep_list[word][1]:
            return None  # read by a person: an ordinary word that only holds a denied one
        for s in sorted(self.stems(word)):
            if s in self.deny_stems:
                return "stem " + s + ": " + self.deny_stems[s]
        r = self.ending_reason(word)
        if r:
            return r
        if denied_forms and self.cfg.get("compoundParts"):
            # A word the dictionary knows by a stem is a compound when that stem is one
            # (BALLISTISCHE stems to ballistisch: no compound of ISCHE); a word it knows by no
            # stem is split as it stands.
            own = sorted(self.stems(word) - {word}) or [word]
            for w in own:
                r = self.compound_reason(w, denied_forms, parts)
                if r:
                    return r
        return None

    def ending_reason(self, word):
        """A deny stem with one of the language's endings, where the dictionary knows no stem of
        either (ENDSIEG, ENDSIEGES: hunspell takes both as compounds and names no stem)."""
        for e in self.endings:
            d = word[: -len(e)]
            if word.endswith(e) and len(d) >= 3 and d in self.deny_stems and (self.stemless(d) or self.stemless(word)):
                return "ending -" + e + " of " + d + ": " + self.deny_stems[d]
        return None

    def compound_reason(self, word, denied, parts, least=3, least_other=4):
        """A compound whose parts are words of `parts` (of `least_other` letters or more but for
        the last: SEX IST INNEN is no split), denied forms or joining forms (never the last part; `least` letters or
        more), with at least one denied part. A word that
        only holds a denied one among other letters is no such compound."""
        n = len(word)
        if not any(word[i:j] in denied or word[i:j] in self.joining
                   for i in range(n) for j in range(i + least, n + 1)):
            return None
        reach = {0: ""}  # end of a split prefix -> the denied part in it ("" for none)
        for i in range(n):
            if i not in reach:
                continue
            for j in range(i + least, n + 1):
                if i == 0 and j == n:
                    continue  # the whole word is no compound of itself
                part = word[i:j]
                hit = part if part in denied else (part + "-" if j < n and part in self.joining else "")
                if not hit and (part not in parts or j < n and j - i < least_other):
                    continue
                seen = reach[i] or hit
                if not reach.get(j):
                    reach[j] = seen
        if reach.get(n):
            return "compound of " + reach[n]
        return None


# Letters with a mark that their languages count as letters of their own, not as accented ones.
OWN_LETTERS = "ÄÖÜÅÑЁЙ"


def accent_index(alphabet, ranking, own_letters=OWN_LETTERS):
    """(letter -> its base, for the alphabet's accented letters whose base is in the alphabet too,
    not the letters of their own (Ä, Å, Ñ, Й); base form -> ranked words that hold such a letter)."""
    base = {}
    for c in alphabet:
        d = unicodedata.normalize("NFD", c)
        if len(d) > 1 and d[0] in alphabet and c not in own_letters:
            base[c] = d[0]
    index = collections.defaultdict(list)
    for w in sorted(ranking):
        if any(c in base for c in w) and all(c in alphabet for c in w):
            index["".join(base.get(c, c) for c in w)].append(w)
    return base, index


def accent_reason(word, base, index, ranking):
    """A word the ranking does not hold whose letters are a ranked word's with a diacritic dropped
    (AGES for ÂGES): a spelling the table's alphabet would write with its mark."""
    if word in ranking:
        return None
    for r in index.get("".join(base.get(c, c) for c in word), ()):
        if r != word and all(a == b or base.get(b) == a for a, b in zip(word, r)):
            return "spelling of " + r + " without its mark"
    return None


# Spelling patterns of one word's variants, per language: (this, that) at one place of the word.
VARIANT_PATTERNS = {"en": [("ER", "RE"), ("OR", "OUR"), ("IZ", "IS"), ("YZ", "YS"), ("OG", "OGUE"),
                           ("ENSE", "ENCE"), ("L", "LL")]}


def odd_forms(kinds, words, stems, ranking):
    """Plain-list words of the kinds a language names (`wordRules.oddForms`: a verbal noun's plural,
    a present participle, a superlative) that neither the ranking nor the ranking's stem holds:
    {word: (kind, stem)}. Each kind is a list of `endings` after a dictionary stem (ending in
    `stemEnding` where given; a stem ending in E may lose it: KNASE gives KNASENDE; with
    `formRankOnly`, a ranked stem does not keep the form, while with `keepRankedUpTo`, a ranked
    beginning up to those letters does: SETNINGER for SETNING, not LATINGER for LATE). Such a form
    counts as an affix expansion only, so fair classes come first."""
    out = {}
    for w in sorted(words):
        if w in ranking:
            continue
        for kind in kinds:
            tail = kind.get("stemEnding", "")
            head = kind.get("keepRankedUpTo")
            if head and head in w and w[: w.rfind(head) + len(head)] in ranking:
                continue
            hit = None
            for s in sorted(stems(w)):
                if s == w or not s.endswith(tail) or (s in ranking and not kind.get("formRankOnly")):
                    continue
                if any(w == s + e or (s.endswith("E") and w == s[:-1] + e) for e in kind["endings"]):
                    hit = s
                    break
            if hit:
                out[w] = (kind["kind"], hit)
                break
    return out


def read_pairs(path, table_form):
    """Lines "WORD OTHER reason" of a variants file: {(word, other)} in table form, each pair sorted."""
    out = {}
    for n, line in word_lines(path):
        parts = line.split(None, 2)
        if len(parts) < 3:
            raise SystemExit(f"{path}:{n}: two spellings and a reason, please")
        out[tuple(sorted((table_form(parts[0]), table_form(parts[1]))))] = parts[2]
    return out


def variant_pattern(a, b, patterns):
    """The pattern that turns a into b (or b into a) at one place, or None."""
    for x, y in patterns:
        for p, q in ((x, y), (y, x)):
            i = a.find(p)
            while i >= 0:
                if a[:i] + q + a[i + len(p):] == b:
                    return p + "/" + q
                i = a.find(p, i + 1)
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
