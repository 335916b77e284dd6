/*
 * Measures a table against the optional targets of a language configuration and appends one
 * message to errors for each miss it finds. CheckContentRules is the way in: it walks the table
 * once to fill a Figures for each value, each run and the whole table, then hands these to
 * CheckFigures with the matching part of the configuration. The other checks read the table
 * directly and do not depend on one another. An absent optional key switches its check off, while
 * keys read with at() must exist or the JSON library throws. The value and runOf vectors run
 * parallel to the table, so index t means the same entry in all three.
 */
#include "tools/levelvalidator/ContentRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Utf8.h"

namespace levelvalidator {
namespace {

using nlohmann::json;

// Works in code points, not bytes, so a letter such as É counts once although UTF-8 stores it in
// two bytes.
std::u32string Chars(const std::string& s) { return engine::Utf8::CodePoints(s); }

// Takes the first code point of each string and ignores what follows it; a string that decodes to
// nothing makes at(0) throw.
std::set<char32_t> LetterSet(const json& letters) {
    std::set<char32_t> out;
    for (const auto& l : letters) out.insert(Chars(l.get<std::string>()).at(0));
    return out;
}

// Accepts single indexes and [first, last] pairs with both ends included: [[3, 5], 9] gives 3, 4,
// 5 and 9. A pair whose first exceeds its last adds nothing.
std::set<int> Indexes(const json& spec) {
    std::set<int> out;
    for (const auto& x : spec) {
        if (x.is_array())
            for (int t = x[0].get<int>(); t <= x[1].get<int>(); ++t) out.insert(t);
        else
            out.insert(x.get<int>());
    }
    return out;
}

std::string At(int t) { return "table index " + std::to_string(t); }

// The figures of a set of entries that means and modes are taken over.
struct Figures {
    // An entry's letters are its first word's length times its number of words, so 3 words of 5
    // letters add 15. This holds only where the words of an entry share one length.
    int entries = 0, words = 0;
    long letters = 0;
    // Starts above any real count so that the first entry added replaces it. With no entries the
    // range stays at this start value down to 0.
    int minLetters = 1 << 30, maxLetters = 0;
    std::map<int, int> entriesByLength, wordsByLength, entriesByWordCount;

    void Add(const Entry& e) {
        if (e.empty()) return;
        const int len = static_cast<int>(Chars(e[0]).size()), n = static_cast<int>(e.size());
        ++entries;
        words += n;
        letters += static_cast<long>(len) * n;
        minLetters = std::min(minLetters, len * n);
        maxLetters = std::max(maxLetters, len * n);
        ++entriesByLength[len];
        wordsByLength[len] += n;
        ++entriesByWordCount[n];
    }
};

std::string Show(const std::map<int, int>& c) {
    std::string s;
    for (const auto& [k, n] : c) s += (s.empty() ? "" : ", ") + std::to_string(k) + ": " + std::to_string(n);
    return "{" + s + "}";
}

std::map<int, int> Counts(const json& j) {
    std::map<int, int> c;
    // JSON object keys are text, so they become numbers here. A configured "7": 0 still creates
    // key 7, and a map compared as a whole then differs from figures that have no key 7; leave
    // such zeros out of the configuration.
    for (const auto& [k, n] : j.items()) c[std::stoi(k)] = n.get<int>();
    return c;
}

// A mean rounds to the configured decimal text ("3.57") when it lies in its rounding interval.
bool RoundsTo(long total, int count, const std::string& text) {
    // No mean exists without entries or words, so a configured mean fails for an empty group.
    if (count == 0) return false;
    const auto dot = text.find('.');
    // The digits after the point set the precision: "3.57" gives 2 decimals, scale 100 and want
    // 357, while a text without a point is compared as a whole number.
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    const double scale = std::pow(10.0, decimals);
    const long want = std::lround(std::stod(text) * scale);
    // Exact: total / count * scale lies in [want - 0.5, want + 0.5).
    const double lo = (static_cast<double>(want) - 0.5) * count, hi = (static_cast<double>(want) + 0.5) * count;
    // Both sides are multiplied by count instead of dividing. For 25 letters in 7 words and
    // "3.57", got is 2500 and lies between 2495.5 and 2502.5, so it passes. An exact half belongs
    // to the higher figure: 143 over 40 is 3.575, which fits "3.58" and not "3.57". The small
    // tolerance absorbs floating-point error at the borders.
    const double got = static_cast<double>(total) * scale;
    return got >= lo - 1e-9 && got < hi - 1e-9;
}

void CheckFigures(const std::string& name, const Figures& f, const json& t, std::vector<std::string>& errors) {
    auto fail = [&](const std::string& what) { errors.push_back(name + ": " + what); };
    if (t.contains("mostCommonLength")) {
        // The configured length must lead or tie in entries and in words alike. If length 5 has 4
        // entries with 9 words and length 6 has 3 entries with 12 words, a target of 5 fails on
        // the word count.
        const int m = t["mostCommonLength"];
        for (const auto& [L, n] : f.entriesByLength)
            if (L != m && (n > (f.entriesByLength.count(m) ? f.entriesByLength.at(m) : 0) ||
                           f.wordsByLength.at(L) > (f.wordsByLength.count(m) ? f.wordsByLength.at(m) : 0)))
                fail("length " + std::to_string(L) + " is more common than " + std::to_string(m));
    }
    // RoundsTo is false for zero words, so the message is built in that case too; max(1, ...)
    // keeps its division valid.
    if (t.contains("meanWordLength") && !RoundsTo(f.letters, f.words, t["meanWordLength"].get<std::string>()))
        fail("mean word length " + std::to_string(static_cast<double>(f.letters) / std::max(1, f.words)) + ", want " +
             t["meanWordLength"].get<std::string>());
    if (t.contains("meanLetters") && !RoundsTo(f.letters, f.entries, t["meanLetters"].get<std::string>()))
        fail("mean letters per entry " + std::to_string(static_cast<double>(f.letters) / std::max(1, f.entries)) + ", want " +
             t["meanLetters"].get<std::string>());
    // The two numbers are the extremes that must really occur, not mere limits: a table spanning
    // 12 to 30 letters fails a target of [10, 30].
    if (t.contains("lettersRange") &&
        (f.minLetters != t["lettersRange"][0].get<int>() || f.maxLetters != t["lettersRange"][1].get<int>()))
        fail("letters per entry " + std::to_string(f.minLetters) + " to " + std::to_string(f.maxLetters) + ", want " +
             t["lettersRange"].dump());
    if (t.contains("entriesTwoThreeFourPlus")) {
        // Entries of four or more words share one bucket; entries of one word fall in none of the
        // three and go unnoticed here.
        int four = 0;
        for (const auto& [k, n] : f.entriesByWordCount)
            if (k >= 4) four += n;
        auto get = [&](int k) { return f.entriesByWordCount.count(k) ? f.entriesByWordCount.at(k) : 0; };
        const std::vector<int> got{get(2), get(3), four};
        if (got != t["entriesTwoThreeFourPlus"].get<std::vector<int>>())
            fail("entries of 2 / 3 / 4 or more words " + std::to_string(got[0]) + " / " + std::to_string(got[1]) + " / " +
                 std::to_string(got[2]));
    }
    if (t.contains("entries") && f.entries != t["entries"].get<int>()) fail("entries " + std::to_string(f.entries));
    if (t.contains("words") && f.words != t["words"].get<int>()) fail("words " + std::to_string(f.words));
    if (t.contains("wordCountCounts") && f.entriesByWordCount != Counts(t["wordCountCounts"]))
        fail("entries per number of words " + Show(f.entriesByWordCount));
    if (t.contains("wordsByLength") && f.wordsByLength != Counts(t["wordsByLength"]))
        fail("words per length " + Show(f.wordsByLength));
    // Only the listed lengths are compared, unlike wordsByLength, where an unlisted length is an
    // error as well. A listed count of 0 works here because a missing length reads as 0.
    if (t.contains("entriesOfLength"))
        for (const auto& [L, n] : Counts(t["entriesOfLength"])) {
            const int got = f.entriesByLength.count(L) ? f.entriesByLength.at(L) : 0;
            if (got != n) fail(std::to_string(got) + " entries of " + std::to_string(L) + " letters, want " + std::to_string(n));
        }
}

void CheckChosen(const json& lang, const Table& table, std::vector<std::string>& errors) {
    for (const auto& c : lang.value("chosen", json::array())) {
        const int t = c.at("index");
        if (t < 0 || t >= static_cast<int>(table.size())) continue;
        const Entry& e = table[static_cast<std::size_t>(t)];
        if (static_cast<int>(e.size()) != c.at("size").get<int>())
            errors.push_back(At(t) + ": " + std::to_string(e.size()) + " words, want " + std::to_string(c["size"].get<int>()));
        // Every word of the entry must hold each of these letters at least once; each missing
        // letter gives its own message.
        const auto need = LetterSet(c.at("letters"));
        for (const auto& w : e) {
            const auto cs = Chars(w);
            for (char32_t l : need)
                if (std::find(cs.begin(), cs.end(), l) == cs.end())
                    errors.push_back(At(t) + ": \"" + w + "\" lacks a letter it must hold");
        }
    }
}

void CheckLetterRules(const json& lang, const Table& table, const std::vector<int>& value, std::vector<std::string>& errors) {
    const int n = static_cast<int>(table.size());
    for (const auto& rule : lang.value("letterRules", json::array())) {
        const auto letters = LetterSet(rule.at("letters"));
        // One flag per table index collects the rule's conditions before any word is read. The
        // order matters: "only" assigns the flags, the two "notAt" forms add to them, and "except"
        // clears them last.
        std::vector<bool> banned(static_cast<std::size_t>(n), false);
        if (rule.contains("only")) {
            const auto only = Indexes(rule["only"]);
            for (int t = 0; t < n; ++t) banned[static_cast<std::size_t>(t)] = !only.count(t);
        }
        if (rule.contains("notAt"))
            for (int t : Indexes(rule["notAt"]))
                if (t >= 0 && t < n) banned[static_cast<std::size_t>(t)] = true;
        if (rule.contains("notAtValues")) {
            const auto vals = rule["notAtValues"].get<std::set<int>>();
            for (int t = 0; t < n; ++t)
                if (vals.count(value[static_cast<std::size_t>(t)])) banned[static_cast<std::size_t>(t)] = true;
        }
        // Exceptions win over everything above. With ten entries, "only" [[0, 2]] bans 3 to 9,
        // "notAt" [1] bans 1 too, and "except" [5] frees 5, which leaves 0, 2 and 5 open to the
        // letters.
        for (int t : Indexes(rule.value("except", json::array())))
            if (t >= 0 && t < n) banned[static_cast<std::size_t>(t)] = false;
        for (int t = 0; t < n; ++t) {
            if (!banned[static_cast<std::size_t>(t)]) continue;
            for (const auto& w : table[static_cast<std::size_t>(t)])
                for (char32_t c : Chars(w))
                    if (letters.count(c)) {
                        // One message per word is enough, so the scan of this word stops at the
                        // first banned letter.
                        errors.push_back(At(t) + ": \"" + w + "\" holds a letter kept out of this index");
                        break;
                    }
        }
    }
}

void CheckLetterGroups(const json& lang, const Table& table, const std::vector<int>& value, std::vector<std::string>& errors) {
    const json& figures = lang.at("table");
    if (figures.contains("maxExtraLettersPerWord")) {
        const auto extra = LetterSet(figures.value("extraLetters", json::array()));
        const int most = figures["maxExtraLettersPerWord"];
        for (std::size_t t = 0; t < table.size(); ++t)
            for (const auto& w : table[t]) {
                // Counts occurrences, not different letters: a word with the same extra letter
                // twice has k = 2. The configured maximum itself is still allowed.
                int k = 0;
                for (char32_t c : Chars(w)) k += extra.count(c) ? 1 : 0;
                if (k > most) errors.push_back(At(static_cast<int>(t)) + ": \"" + w + "\" holds " + std::to_string(k) + " letters beyond A to Z");
            }
    }
    for (const auto& g : lang.value("letterGroups", json::array())) {
        const auto letters = LetterSet(g.at("letters"));
        std::set<int> vals;
        // A missing or empty "values" leaves the set empty, which means that the whole table is
        // counted.
        if (g.contains("values")) vals = g["values"].get<std::set<int>>();
        int words = 0, entries = 0;
        for (std::size_t t = 0; t < table.size(); ++t) {
            if (!vals.empty() && !vals.count(value[t])) continue;
            int hit = 0;
            for (const auto& w : table[t]) {
                const auto cs = Chars(w);
                if (std::any_of(cs.begin(), cs.end(), [&](char32_t c) { return letters.count(c) > 0; })) ++hit;
            }
            // An entry of three words, two of which hold a letter of the group, adds 2 to words
            // but 1 to entries.
            words += hit;
            entries += hit ? 1 : 0;
        }
        const std::string name = "letter group " + g.value("name", std::string("?"));
        if (g.contains("words") && words != g["words"].get<int>())
            errors.push_back(name + ": " + std::to_string(words) + " words, want " + std::to_string(g["words"].get<int>()));
        if (g.contains("entries") && entries != g["entries"].get<int>())
            errors.push_back(name + ": " + std::to_string(entries) + " entries, want " + std::to_string(g["entries"].get<int>()));
    }
}

std::u32string Upper(std::u32string s) {
    // Changes a to z alone. Accented and other letters keep their case, so é and É remain
    // different in the reserved sets.
    for (auto& c : s)
        if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    return s;
}

// Word ceilings by length, counts of entries by run, value, length and word count, and letter
// sets that only one entry may hold in any case.
void CheckCells(const json& profile, const json& lang, const Table& table, const std::vector<int>& value,
                const std::vector<int>& runOf, std::vector<std::string>& errors) {
    const auto most = lang.at("table").value("maxWordsByLength", json::object());
    for (std::size_t t = 0; t < table.size(); ++t) {
        if (table[t].empty()) continue;
        // The first word stands for the entry's length, turned into text because the ceilings are
        // keyed by JSON strings. A length that is not listed has no ceiling.
        const auto L = std::to_string(Chars(table[t][0]).size());
        if (most.contains(L) && static_cast<int>(table[t].size()) > most[L].get<int>())
            errors.push_back(At(static_cast<int>(t)) + ": " + std::to_string(table[t].size()) + " words of " + L + " letters");
    }
    for (const auto& spec : lang.value("cellCounts", json::array())) {
        // An entry counts when it passes all the filters the spec gives; an absent filter lets
        // everything through. "runs", "lengths" and "words" are pairs with both ends included,
        // whereas "values" is a list of single values.
        int entries = 0, words = 0;
        for (std::size_t t = 0; t < table.size(); ++t) {
            if (table[t].empty()) continue;
            const int L = static_cast<int>(Chars(table[t][0]).size()), k = static_cast<int>(table[t].size());
            // Runs are numbered from 1 in the configuration and in messages, but from 0 in runOf.
            const int run = runOf[t] + 1, v = value[t];
            if (spec.contains("runs") && (run < spec["runs"][0].get<int>() || run > spec["runs"][1].get<int>())) continue;
            if (spec.contains("values") && !spec["values"].get<std::set<int>>().count(v)) continue;
            if (spec.contains("lengths") && (L < spec["lengths"][0].get<int>() || L > spec["lengths"][1].get<int>())) continue;
            if (spec.contains("words") && (k < spec["words"][0].get<int>() || k > spec["words"][1].get<int>())) continue;
            ++entries;
            words += k;
        }
        const std::string name = "cell count " + spec.value("name", std::string("?"));
        if (spec.contains("entries") && entries != spec["entries"].get<int>())
            errors.push_back(name + ": " + std::to_string(entries) + " entries, want " + std::to_string(spec["entries"].get<int>()));
        if (spec.contains("wordTotal") && words != spec["wordTotal"].get<int>())
            errors.push_back(name + ": " + std::to_string(words) + " words, want " + std::to_string(spec["wordTotal"].get<int>()));
    }
    (void)profile;
    for (const auto& c : lang.at("table").value("letterContexts", json::array())) {
        const char32_t letter = Chars(c.at("letter").get<std::string>()).at(0);
        const auto before = LetterSet(c.value("before", json::array())), after = LetterSet(c.value("after", json::array()));
        for (std::size_t t = 0; t < table.size(); ++t)
            for (const auto& w : table[t]) {
                const auto cs = Chars(w);
                for (std::size_t i = 0; i < cs.size(); ++i) {
                    if (cs[i] != letter) continue;
                    // "before" names the letters that may follow this one and "after" those that
                    // may precede it. With letter Q and before [U], QUIT passes but IRAQ fails,
                    // since a last letter has nothing to stand before.
                    const bool okBefore = !c.contains("before") || (i + 1 < cs.size() && before.count(cs[i + 1]));
                    const bool okAfter = !c.contains("after") || (i > 0 && after.count(cs[i - 1]));
                    if (!okBefore || !okAfter) {
                        errors.push_back(At(static_cast<int>(t)) + ": \"" + w + "\" holds " + c["letter"].get<std::string>() + " out of its place");
                        break;
                    }
                }
            }
    }
    for (const auto& r : lang.value("reservedLetterSets", json::array())) {
        // Sorting makes the comparison independent of letter order while keeping repeated letters,
        // so "cab" and "ABC" give the same key.
        auto key = Upper(Chars(r.get<std::string>()));
        std::sort(key.begin(), key.end());
        int holders = 0;
        for (const auto& e : table) {
            if (e.empty()) continue;
            // Only the first word is compared, so in an entry exempt from the anagram rule the
            // other words are not looked at.
            auto k = Upper(Chars(e[0]));
            std::sort(k.begin(), k.end());
            if (k == key) ++holders;
        }
        // No holder at all is an error just as two are.
        if (holders != 1) errors.push_back(std::to_string(holders) + " entries hold the letters of \"" + r.get<std::string>() + "\"");
    }
}

}  // namespace

// Needs value and runOf to be as long as the table, and each runOf a valid index into the
// profile's runs. Validator::Check calls it only after it has confirmed the number of entries.
void CheckContentRules(const json& profile, const json& lang, const Table& table, const std::vector<int>& value,
                       const std::vector<int>& runOf, std::vector<std::string>& errors) {
    const json& runs = profile.at("runs");
    std::map<int, Figures> byValue;
    std::vector<Figures> byRun(runs.size());
    Figures whole;
    for (std::size_t t = 0; t < table.size(); ++t) {
        byValue[value[t]].Add(table[t]);
        byRun[static_cast<std::size_t>(runOf[t])].Add(table[t]);
        whole.Add(table[t]);
    }
    for (const auto& [v, cfg] : lang.at("values").items()) {
        // A copy, because the keys erased next must stay in the configuration. CheckGroup already
        // compares them, so leaving them in would report one miss twice.
        json own = cfg;
        for (const char* k : {"entries", "words", "wordCountCounts"}) own.erase(k);  // checked by the counts
        CheckFigures("value " + v, byValue[std::stoi(v)], own, errors);
    }
    for (std::size_t r = 0; r < runs.size() && r < lang.at("runs").size(); ++r) {
        json own = lang["runs"][r];
        for (const char* k : {"entries", "words", "wordCountCounts"}) own.erase(k);
        CheckFigures("run " + std::to_string(r + 1), byRun[r], own, errors);
    }
    // Groups of values may overlap, so each gets fresh figures. Nothing is erased from their
    // targets, as no other check reads these groups.
    for (const auto& g : lang.value("groups", json::array())) {
        Figures f;
        const auto vals = g.at("values").get<std::set<int>>();
        for (std::size_t t = 0; t < table.size(); ++t)
            if (vals.count(value[t])) f.Add(table[t]);
        CheckFigures(g.value("name", std::string("group")), f, g, errors);
    }
    // Starts as null, on which contains() is false, so a table without these keys is checked for
    // nothing. The other table figures are left out because Validator::Check compares them itself.
    json own;
    for (const char* k : {"meanWordLength", "meanLetters", "entriesOfLength"})
        if (lang.at("table").contains(k)) own[k] = lang["table"][k];
    CheckFigures("the table", whole, own, errors);
    CheckChosen(lang, table, errors);
    CheckCells(profile, lang, table, value, runOf, errors);
    CheckLetterRules(lang, table, value, errors);
    CheckLetterGroups(lang, table, value, errors);
}

}  // namespace levelvalidator
