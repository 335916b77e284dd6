/*
 * Parses a level table of TAB-separated words and compares it with a shared profile and a language
 * configuration. The constructor applies the configuration's waivers once, and Validator::Check
 * then works on the adjusted figures. Check first gives each index its value and run, next makes
 * one pass over the entries that tests words and gathers counts, and then compares those counts
 * and runs the optional rules. Misses in the content become messages in the result and do not stop
 * the work, apart from a wrong number of entries. A configuration that lacks a required key makes
 * the JSON library throw instead.
 */
#include "tools/levelvalidator/LevelValidator.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/Utf8.h"
#include "tools/levelvalidator/ContentRules.h"

namespace levelvalidator {
namespace {

using nlohmann::json;

// Code points of a UTF-8 text; ok turns false on a malformed sequence, which reads as U+FFFD.
std::u32string Decode(std::string_view s, bool* ok = nullptr) {
    if (ok) *ok = engine::Utf8::IsValid(s);
    return engine::Utf8::CodePoints(s);
}

// Sorted code points with repeats kept, so LEAST and STEAL share the key AELST. Case counts here,
// unlike in the reserved letter sets of ContentRules.
std::u32string LetterKey(const std::string& word) {
    auto d = Decode(word);
    std::sort(d.begin(), d.end());
    return d;
}

// Gives the words in quotation marks, separated by commas, and an empty text for an entry without
// words.
std::string Quote(const Entry& e) {
    std::string s;
    for (std::size_t i = 0; i < e.size(); ++i) s += (i ? ", \"" : "\"") + e[i] + "\"";
    return s;
}

std::string At(int t) { return "table index " + std::to_string(t); }

// Counter keyed by an int, compared with a json object of "key": count.
using Counts = std::map<int, int>;

std::string Show(const Counts& c) {
    std::string s;
    for (const auto& [k, n] : c) s += (s.empty() ? "" : ", ") + std::to_string(k) + ": " + std::to_string(n);
    return "{" + s + "}";
}

Counts FromJson(const json& j) {
    Counts c;
    // A configured count of 0 still makes a key, which no gathered Counts has for a length that
    // never occurs. Whole-map comparisons would then fail, so zeros belong out of these objects.
    for (const auto& [k, n] : j.items()) c[std::stoi(k)] = n.get<int>();
    return c;
}

// Running totals of a value, a run, a stretch or the whole table, filled entry by entry through
// Add and then read by CheckGroup.
struct Group {
    int entries = 0;
    int words = 0;
    Counts lengths;     // entries per word length
    Counts wordCounts;  // entries per number of words
    // Chosen so that the first Add replaces them, given lengths and word counts below 99. A group
    // without entries keeps 99 to 0, which is what a failed range check then prints.
    int minLength = 99, maxLength = 0, minWords = 99, maxWords = 0;

    // The caller passes the common length of the words, since Add does not measure them.
    void Add(const Entry& e, int length) {
        ++entries;
        words += static_cast<int>(e.size());
        ++lengths[length];
        ++wordCounts[static_cast<int>(e.size())];
        minLength = std::min(minLength, length);
        maxLength = std::max(maxLength, length);
        minWords = std::min(minWords, static_cast<int>(e.size()));
        maxWords = std::max(maxWords, static_cast<int>(e.size()));
    }
};

// Checks one group (a value or a run) against its targets.
void CheckGroup(const std::string& name, const Group& g, const json& t, std::vector<std::string>& errors) {
    auto fail = [&](const std::string& what) { errors.push_back(name + ": " + what); };
    if (t.contains("entries") && g.entries != t["entries"].get<int>())
        fail("entries " + std::to_string(g.entries) + ", want " + std::to_string(t["entries"].get<int>()));
    if (t.contains("words") && g.words != t["words"].get<int>())
        fail("words " + std::to_string(g.words) + ", want " + std::to_string(t["words"].get<int>()));
    // Compares the whole map, so a length that occurs but is not listed fails too.
    if (t.contains("lengthCounts") && g.lengths != FromJson(t["lengthCounts"]))
        fail("entries per word length " + Show(g.lengths) + ", want " + Show(FromJson(t["lengthCounts"])));
    if (t.contains("wordCountCounts") && g.wordCounts != FromJson(t["wordCountCounts"]))
        fail("entries per number of words " + Show(g.wordCounts) + ", want " + Show(FromJson(t["wordCountCounts"])));
    if (t.contains("lengthRange")) {
        // Both ends must actually occur. Lengths 4 to 7 fail a target of [3, 7], although every
        // one lies inside it.
        const int a = t["lengthRange"][0], b = t["lengthRange"][1];
        if (g.minLength != a || g.maxLength != b)
            fail("word lengths " + std::to_string(g.minLength) + " to " + std::to_string(g.maxLength) + ", want " +
                 std::to_string(a) + " to " + std::to_string(b));
    }
    if (t.contains("wordCountRange")) {
        const int a = t["wordCountRange"][0], b = t["wordCountRange"][1];
        if (g.minWords != a || g.maxWords != b)
            fail("words per entry " + std::to_string(g.minWords) + " to " + std::to_string(g.maxWords) + ", want " +
                 std::to_string(a) + " to " + std::to_string(b));
    }
}

std::string Utf8(char32_t cp) {
    std::string s;
    engine::Utf8::Append(s, cp);
    return s;
}

// Letters that stand only in the listed entries.
void CheckConfinedLetters(const Table& table, const json& figures, std::vector<std::string>& errors) {
    // Works one way only: the letter may not stand elsewhere, but a listed entry without it raises
    // no error.
    if (!figures.contains("confinedLetters")) return;
    for (const auto& [letter, where] : figures["confinedLetters"].items()) {
        const char32_t c = Decode(letter).at(0);
        const auto allowed = where.get<std::set<int>>();
        for (std::size_t t = 0; t < table.size(); ++t)
            for (const auto& w : table[t])
                if (Decode(w).find(c) != std::u32string::npos && !allowed.count(static_cast<int>(t)))
                    errors.push_back(At(static_cast<int>(t)) + ": \"" + w + "\" holds " + letter + ", which stands only at " + where.dump());
    }
}

// Entries given in part: words at their places, a last word, words anywhere, and the size.
void CheckPartly(const Table& table, const json& lang, std::vector<std::string>& errors) {
    for (const auto& p : lang.value("partly", json::array())) {
        // Not const, because "anyIndex" below may move the check to another entry.
        int t = p.at("index");
        if (t < 0 || t >= static_cast<int>(table.size())) continue;
        // "anyIndex": the words may stand at any one of these indexes.
        for (const auto& other : p.value("anyIndex", json::array())) {
            const auto& o = table[static_cast<std::size_t>(other.get<int>())];
            bool all = true;
            // Kept in a named variable because items() only refers to the object; on a temporary
            // from value() the loop would read a destroyed one.
            const json given = p.value("at", json::object());
            for (const auto& [place, word] : given.items())
                all = all && std::find(o.begin(), o.end(), word.get<std::string>()) != o.end();
            // If several candidates hold all the words, the last one wins. If none does, t stays
            // at "index" and the messages below speak of that entry.
            if (all) t = other.get<int>();
        }
        const Entry& e = table[static_cast<std::size_t>(t)];
        auto fail = [&](const std::string& what) { errors.push_back(At(t) + ": " + what + ", has " + Quote(e)); };
        if (p.contains("size") && static_cast<int>(e.size()) != p["size"].get<int>())
            fail("want " + std::to_string(p["size"].get<int>()) + " words");
        const json at = p.value("at", json::object());
        for (const auto& [place, word] : at.items()) {
            // Places count from 0, so "at" {"0": "X"} asks for X as the first word. A place past
            // the end is a miss, and the size test runs first so that e[i] is never read there.
            const auto i = static_cast<std::size_t>(std::stoi(place));
            if (i >= e.size() || e[i] != word.get<std::string>()) fail("want \"" + word.get<std::string>() + "\" as word " + place);
        }
        // The test for an empty entry must come first, as back() on an empty vector is undefined.
        if (p.contains("last") && (e.empty() || e.back() != p["last"].get<std::string>()))
            fail("want \"" + p["last"].get<std::string>() + "\" last");
        for (const auto& word : p.value("among", json::array()))
            if (std::find(e.begin(), e.end(), word.get<std::string>()) == e.end())
                fail("want \"" + word.get<std::string>() + "\" among its words");
    }
}

// Per value, entries of at least `bigSetsShorter` words have shorter words on average than the others.
void CheckBigSetsShorter(const Table& table, const std::vector<int>& value, const std::vector<int>& lengths,
                         const json& figures, std::vector<std::string>& errors) {
    if (!figures.contains("bigSetsShorter")) return;
    const std::size_t big = figures["bigSetsShorter"].get<std::size_t>();
    std::map<int, std::array<long, 4>> sums;  // value -> big length sum, big entries, small sum, small entries
    for (std::size_t t = 0; t < table.size(); ++t) {
        auto& s = sums[value[t]];
        // Picks the half of the array: 0 and 1 for big entries, 2 and 3 for the others. Each entry
        // weighs the same in the average, however many words it has.
        const int side = table[t].size() >= big ? 0 : 2;
        s[static_cast<std::size_t>(side)] += lengths[t];
        s[static_cast<std::size_t>(side + 1)] += 1;
    }
    // Compares the averages s[0] / s[1] and s[2] / s[3] by cross-multiplying, which avoids
    // division and rounding. Big entries of lengths 4 and 5 against one small entry of length 6
    // give 9 * 1 against 6 * 2, so the rule holds. Equal averages fail, and a value lacking either
    // kind is skipped.
    for (const auto& [v, s] : sums)
        if (s[1] && s[3] && s[0] * s[3] >= s[2] * s[1])
            errors.push_back("value " + std::to_string(v) + ": entries of " + std::to_string(big) +
                             " or more words are not shorter on average than the others");
}

// maxLetterRepeat {"5": 2, "13": 4}: words of up to 5 letters hold no letter more than twice, longer ones 4 times.
void CheckLetterRepeats(const Table& table, const json& figures, std::vector<std::string>& errors) {
    if (!figures.contains("maxLetterRepeat")) return;
    std::map<int, int> caps;
    // Integer keys put the limits in numeric order; as JSON text, "13" would sort before "5".
    for (const auto& [upto, n] : figures["maxLetterRepeat"].items()) caps[std::stoi(upto)] = n.get<int>();
    for (std::size_t t = 0; t < table.size(); ++t)
        for (const auto& w : table[t]) {
            const auto d = Decode(w);
            std::map<char32_t, int> count;
            int most = 0;
            for (char32_t c : d) most = std::max(most, ++count[c]);
            // Finds the first limit that is not below the word's length. With limits at 5 and 13,
            // a word of 5 letters uses the first, one of 6 the second, and one of 14 finds none
            // and goes unchecked.
            const auto cap = caps.lower_bound(static_cast<int>(d.size()));
            if (cap != caps.end() && most > cap->second)
                errors.push_back(At(static_cast<int>(t)) + ": \"" + w + "\" holds a letter " + std::to_string(most) + " times");
        }
}

// The entry of `mostLetters` holds more letters than any other.
void CheckMostLetters(const Table& table, const std::vector<int>& lengths, const json& figures, std::vector<std::string>& errors) {
    if (!figures.contains("mostLetters")) return;
    const auto most = figures["mostLetters"].get<std::size_t>();
    if (most >= table.size()) return;
    // Letters are words times word length: 4 words of 6 letters make 24. A tie is an error,
    // because the entry must hold strictly more than the rest.
    const long top = static_cast<long>(table[most].size()) * lengths[most];
    for (std::size_t t = 0; t < table.size(); ++t)
        if (t != most && static_cast<long>(table[t].size()) * lengths[t] >= top)
            errors.push_back(At(static_cast<int>(t)) + ": as many letters as " + At(static_cast<int>(most)) + " or more");
}

// splitPair {"pair": "IJ", "indexes": [...]}: exactly these entries hold the pair together in one word and apart in another.
void CheckSplitPair(const Table& table, const json& figures, std::vector<std::string>& errors) {
    if (!figures.contains("splitPair")) return;
    const std::string pair = figures["splitPair"].at("pair");
    const auto want = figures["splitPair"].at("indexes").get<std::set<int>>();
    for (std::size_t t = 0; t < table.size(); ++t) {
        const Entry& e = table[t];
        int together = 0;
        // A byte search is enough here, since a valid UTF-8 sequence cannot match in the middle of
        // another character.
        for (const auto& w : e) together += w.find(pair) != std::string::npos ? 1 : 0;
        // Some words hold the pair together, but not all of them. That a word without it has the
        // two letters apart follows only where the entry's words are anagrams.
        const bool split = together > 0 && together < static_cast<int>(e.size());
        // Tested in both directions: a listed entry must be split this way and an unlisted one
        // must not be.
        if (split != (want.count(static_cast<int>(t)) > 0))
            errors.push_back(At(static_cast<int>(t)) + (split ? ": " : ": not ") + pair + " together in one word and apart in another");
    }
}

// Index pairs that hold the same words by design ("repeatedSets"); their words and letters may repeat.
bool Repeated(const json& lang, int a, int b) {
    // The order within a pair does not matter, so callers may pass the two indexes either way
    // round.
    for (const auto& pair : lang.value("repeatedSets", json::array()))
        if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a)) return true;
    return false;
}

// Figures of stretches of the table ("stretches": a series by index, or every surprise entry).
void CheckGroups(const Table& table, const std::vector<int>& value, const std::vector<int>& lengths, const json& lang,
                 std::vector<std::string>& errors) {
    for (const auto& g : lang.value("stretches", json::array())) {
        Group group;
        const bool surprise = g.value("surprise", false);
        // Both ends are included and default to the whole table; an end beyond the table is cut
        // off by the loop.
        const int from = g.value("from", 0), to = g.value("to", static_cast<int>(table.size()) - 1);
        // Values from 50 upwards mark surprise entries, the same limit that Validator::Check uses.
        for (int t = from; t <= to && t < static_cast<int>(table.size()); ++t)
            if (!surprise || value[static_cast<std::size_t>(t)] >= 50) group.Add(table[static_cast<std::size_t>(t)], lengths[static_cast<std::size_t>(t)]);
        const std::string name = g.value("name", "a group");
        CheckGroup(name, group, g, errors);
        // Only the lengths listed here are compared. This has to follow CheckGroup, because
        // operator[] adds a zero for an absent length, and that extra key would upset the
        // whole-map comparison of "lengthCounts".
        const json some = g.value("someLengthCounts", json::object());
        for (const auto& [L, n] : some.items())
            if (group.lengths[std::stoi(L)] != n.get<int>())
                errors.push_back(name + ": " + std::to_string(group.lengths[std::stoi(L)]) + " entries of " + L + " letters, want " + n.dump());
    }
}

// A run's most frequent word lengths ("modeLengths"), ties included.
void CheckModeLengths(const std::vector<Group>& byRun, const json& lang, std::vector<std::string>& errors) {
    const json& runs = lang.at("runs");
    for (std::size_t r = 0; r < runs.size() && r < byRun.size(); ++r) {
        if (!runs[r].contains("modeLengths")) continue;
        int top = 0;
        // The first pass finds the highest count and the second collects each length that reaches
        // it. Counts {5: 7, 6: 7, 8: 2} give the modes 5 and 6, and both must be configured.
        for (const auto& [L, n] : byRun[r].lengths) top = std::max(top, n);
        std::set<int> modes;
        for (const auto& [L, n] : byRun[r].lengths)
            if (n == top) modes.insert(L);
        if (modes != runs[r]["modeLengths"].get<std::set<int>>())
            errors.push_back("run " + std::to_string(r + 1) + ": most frequent lengths " + json(modes).dump() + ", want " +
                             runs[r]["modeLengths"].dump());
    }
}

// The number of different words ("distinctWords").
void CheckDistinctWords(const Table& table, const json& figures, std::vector<std::string>& errors) {
    if (!figures.contains("distinctWords")) return;
    std::set<std::string> words;
    // The set drops repeats across the table as well as within an entry; words that differ in case
    // count as different.
    for (const auto& e : table) words.insert(e.begin(), e.end());
    if (static_cast<int>(words.size()) != figures["distinctWords"].get<int>())
        errors.push_back("the table: " + std::to_string(words.size()) + " distinct words, want " + figures["distinctWords"].dump());
}

// foldedEntries {"letter": "Ё", "as": "Е", "entries": 19, "indexes": [...], "pairs": [[a, b], ...]}: the letter
// stands in exactly the listed entries and the second entry of each pair, in every word there; the first entry of a
// pair holds the same words written with the plain letter.
void CheckFoldedEntries(const Table& table, const json& figures, std::vector<std::string>& errors) {
    if (!figures.contains("foldedEntries")) return;
    const json& rule = figures["foldedEntries"];
    const std::string letter = rule.at("letter"), plain = rule.at("as");
    std::set<int> want = rule.at("indexes").get<std::set<int>>();
    // The second entry of a pair is written with the special letter, so it joins the listed ones
    // without being repeated in "indexes".
    for (const auto& pair : rule.value("pairs", json::array())) want.insert(pair[1].get<int>());
    // Replaces each occurrence, searching again from the start after every step. The plain text
    // must not contain the letter itself, or the search would never run out.
    auto fold = [&](std::string w) {
        for (std::size_t at; (at = w.find(letter)) != std::string::npos;) w.replace(at, letter.size(), plain);
        return w;
    };
    int entries = 0;
    for (std::size_t t = 0; t < table.size(); ++t) {
        int with = 0;
        for (const auto& w : table[t]) with += w.find(letter) != std::string::npos ? 1 : 0;
        // Counts every entry in which the letter occurs, listed or not, for the total compared
        // below.
        if (with) ++entries;
        const bool listed = want.count(static_cast<int>(t)) > 0;
        if (with && !listed) errors.push_back(At(static_cast<int>(t)) + ": " + letter + " outside its listed entries");
        // A listed entry needs the letter in all of its words; holding it in some is not enough.
        if (listed && with != static_cast<int>(table[t].size()))
            errors.push_back(At(static_cast<int>(t)) + ": not every word holds " + letter);
    }
    if (rule.contains("entries") && entries != rule["entries"].get<int>())
        errors.push_back("the table: " + letter + " in " + std::to_string(entries) + " entries, want " + rule["entries"].dump());
    for (const auto& pair : rule.value("pairs", json::array())) {
        const auto a = pair[0].get<std::size_t>(), b = pair[1].get<std::size_t>();
        if (a >= table.size() || b >= table.size()) continue;
        Entry folded;
        for (const auto& w : table[b]) folded.push_back(fold(w));
        // The order of the words counts too, as the two entries are compared as whole lists.
        if (folded != table[a])
            errors.push_back(At(static_cast<int>(a)) + ": not the words of " + At(static_cast<int>(b)) + " written with " + plain);
    }
}

// "waivers": each moves figures of the configuration ("path" a JSON pointer, "want" the figure as
// written, "ours" the one the table holds) and may give the partly given entry at "index" "size"
// words instead of "want". A move whose figure is not as written is an error: the waiver is stale.
void ApplyWaivers(json& lang, std::vector<std::string>& lines, std::vector<std::string>& errors) {
    // The loop walks a copy of the waivers returned by value(), so changing lang inside it does
    // not disturb the iteration.
    for (const auto& w : lang.value("waivers", json::array())) {
        const std::string at = At(w.at("index").get<int>());
        std::string moved;
        for (const auto& m : w.value("moves", json::array())) {
            const json::json_pointer path(m.at("path").get<std::string>());
            // The figure must exist and equal "want" before it is moved. contains() comes first
            // because operator[] with a path could create a missing member. If two waivers move
            // the same figure, the second must name the first one's "ours" as its "want".
            if (!lang.contains(path) || lang[path] != m.at("want")) {
                errors.push_back("waiver at " + at + ": " + path.to_string() + " is " +
                                 (lang.contains(path) ? lang[path].dump() : std::string("missing")) + ", the waiver says " +
                                 m.at("want").dump());
                // A stale move leaves its figure as configured, while the waiver's other moves are
                // still tried.
                continue;
            }
            lang[path] = m.at("ours");
            moved += (moved.empty() ? "" : ", ") + path.to_string() + " " + m.at("want").dump() + " -> " + m.at("ours").dump();
        }
        if (w.contains("size")) {
            bool found = false;
            // Asked first, since operator[] on an object that may be changed would add an empty
            // "partly" member.
            if (lang.contains("partly"))
                for (auto& p : lang["partly"])
                    if (p.at("index") == w.at("index") && p.at("size") == w.at("want")) {
                        p["size"] = w.at("size");
                        found = true;
                    }
            if (!found) errors.push_back("waiver at " + at + ": no partly given entry of " + w.at("want").dump() + " words there");
        }
        // Written even when a move was refused; the text after "moves" lists only those that took
        // effect.
        lines.push_back("waiver at " + at + ": " + w.value("size", json()).dump() + " words, want " + w.value("want", json()).dump() +
                        " (" + w.value("reason", std::string()) + "); moves " + moved);
    }
}

}  // namespace

// Splits lines at '\n' and words at TAB, trimming nothing: "A\tB\nC\n" gives the entries {A, B}
// and {C}. A final newline adds no entry, but a blank line in between becomes an entry with one
// empty word. A carriage return stays part of the last word.
Table ParseTable(std::string_view text) {
    Table table;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line may lack its newline; it then ends with the text.
        if (end == std::string_view::npos) end = text.size();
        Entry entry;
        std::size_t start = pos;
        while (true) {
            const std::size_t tab = text.find('\t', start);
            // The search runs on past the line, so a TAB beyond end belongs to a later line and
            // this word is the last one here.
            if (tab == std::string_view::npos || tab > end) {
                entry.emplace_back(text.substr(start, end - start));
                break;
            }
            entry.emplace_back(text.substr(start, tab - start));
            start = tab + 1;
        }
        table.push_back(std::move(entry));
        pos = end + 1;
    }
    return table;
}

int CodePointCount(std::string_view word) {
    bool ok = false;
    const auto d = Decode(word, &ok);
    // Returns -1 for malformed UTF-8, which cannot be confused with the 0 of an empty word.
    return ok ? static_cast<int>(d.size()) : -1;
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as stored; text mode on Windows would change line ends before
    // the parser sees them.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

// The first `most` blank-separated fields of each line that is not blank and does not open with '#'.
template <typename Take>
void ForEachLineFields(std::string_view text, std::size_t most, Take take) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        std::vector<std::string> fields;
        // The loop has no step of its own: the body moves i past the blanks and then past the
        // field. Fields beyond `most` are left unread.
        for (std::size_t i = 0; fields.size() < most;) {
            // A carriage return counts as blank, so files with Windows line ends yield clean
            // words.
            i = line.find_first_not_of(" \t\r", i);
            if (i == std::string_view::npos) break;
            // For the last field find_first_of returns npos, which min turns into the line's end.
            const std::size_t j = std::min(line.find_first_of(" \t\r", i), line.size());
            fields.emplace_back(line.substr(i, j - i));
            i = j;
        }
        if (!fields.empty() && fields[0][0] != '#') take(fields);
    }
}

}  // namespace

std::set<std::string> ParseWordList(std::string_view text) {
    std::set<std::string> out;
    // Takes the first field, so anything after the word on its line is ignored and may serve as a
    // note.
    ForEachLineFields(text, 1, [&](const std::vector<std::string>& f) { out.insert(f[0]); });
    return out;
}

std::set<std::pair<std::string, std::string>> ParseWordPairs(std::string_view text) {
    std::set<std::pair<std::string, std::string>> out;
    ForEachLineFields(text, 2, [&](const std::vector<std::string>& f) {
        // A line with a single field is passed over without a message, and a third field is
        // ignored.
        if (f.size() == 2) out.emplace(f[0], f[1]);
    });
    return out;
}

Validator::Validator(json profile, json language, std::set<std::string> denied, std::set<std::pair<std::string, std::string>> variants)
    : profile_(std::move(profile)), language_(std::move(language)), denied_(std::move(denied)), variants_(std::move(variants)) {
    // Runs on the validator's own copy of the configuration, once, so repeated Checks see the same
    // adjusted figures. A second run would find the figures already moved and report the waivers
    // as stale.
    ApplyWaivers(language_, waivers_, waiverErrors_);
}

// Fills only local state and the returned result, so one Validator can check several tables.
Result Validator::Check(const Table& table) const {
    Result res;
    auto& errors = res.errors;
    res.waivers = waivers_;
    // Waivers that did not fit the configuration count as errors of every check, ahead of those of
    // the table.
    errors = waiverErrors_;
    const json& lang = language_;
    const json& figures = lang.at("table");
    const int count = profile_.at("entries").get<int>();
    const int minWords = profile_.at("minWords"), maxWords = profile_.at("maxWords");
    const int minLength = profile_.at("minLength"), maxLength = profile_.at("maxLength");
    const int maxOrdinaryWords = profile_.at("maxOrdinaryWords");

    if (static_cast<int>(table.size()) != count) {
        errors.push_back("the table has " + std::to_string(table.size()) + " entries, want " + std::to_string(count));
        return res;  // nothing below lines up without the right number of entries
    }

    // Gives each index the value and the run number of the run that covers it, first and last
    // included. The runs must lie within the number of entries, since these vectors are written
    // without a range test. An index in no run keeps value 0 and run 0.
    std::vector<int> value(static_cast<std::size_t>(count), 0), runOf(static_cast<std::size_t>(count), 0);
    const json& runs = profile_.at("runs");
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (int t = runs[r].at("first"); t <= runs[r].at("last").get<int>(); ++t) {
            value[static_cast<std::size_t>(t)] = runs[r].at("value");
            runOf[static_cast<std::size_t>(t)] = static_cast<int>(r);
        }

    std::set<char32_t> alphabet;
    for (const auto& c : lang.at("alphabet")) alphabet.insert(Decode(c.get<std::string>()).at(0));
    std::set<char32_t> extra;
    if (figures.contains("extraLetters"))
        for (const auto& c : figures["extraLetters"]) extra.insert(Decode(c.get<std::string>()).at(0));
    // The names acted on here are "capitals", which lifts the alphabet check, and "anagram", which
    // lifts the checks on shared letters.
    std::map<int, std::set<std::string>> exempt;  // table index -> rules the entry departs from
    for (const auto& d : lang.value("departures", json::array()))
        for (const auto& rule : d.at("rules")) exempt[d.at("index").get<int>()].insert(rule.get<std::string>());

    // Stays 0 for an entry whose words differ in length or are malformed. Such an entry has
    // already been reported, and the later rules read that 0 as its length.
    std::vector<int> lengths(static_cast<std::size_t>(count), 0);
    // wordAt and keyAt remember the first entry that held a word or a set of letters, so later
    // repeats are reported against that first one.
    std::map<std::string, int> wordAt;
    std::map<std::u32string, int> keyAt;
    std::map<char32_t, long> letters;
    std::map<int, Group> byValue;
    std::vector<Group> byRun(runs.size());
    Group whole;
    Counts wordsByLength;
    int ordinaryWords = 0, surpriseWords = 0, extraWords = 0, extraEntries = 0;
    std::map<char32_t, int> extraLetterCount;

    for (int t = 0; t < count; ++t) {
        const Entry& e = table[static_cast<std::size_t>(t)];
        const auto& ex = exempt[t];
        const int n = static_cast<int>(e.size());
        if (n < minWords || n > maxWords) errors.push_back(At(t) + ": " + std::to_string(n) + " words");
        const int v = value[static_cast<std::size_t>(t)];
        if (n > maxOrdinaryWords && v < 50) errors.push_back(At(t) + ": " + std::to_string(n) + " words at ordinary value " + std::to_string(v));
        // Means that no word has been measured yet; 0 would not do, because an empty word has that
        // length. An entry without words keeps -2 and, with an ordinary minimum length, fails the
        // length check.
        int len = -2;
        bool sameLength = true;
        std::set<std::string> seen;
        bool hasExtra = false;
        for (const auto& w : e) {
            const int l = CodePointCount(w);
            if (l < 0) {
                errors.push_back(At(t) + ": a word is not valid UTF-8");
                // A malformed word has no usable length, so the whole entry is treated as uneven
                // and left out of the counts below.
                sameLength = false;
                continue;
            }
            if (len == -2) len = l;
            if (l != len) sameLength = false;
            if (!seen.insert(w).second) errors.push_back(At(t) + ": \"" + w + "\" twice");
            bool wordExtra = false;
            for (char32_t c : Decode(w)) {
                // Counted before the alphabet check, so characters outside the alphabet also
                // appear in the totals and in the report.
                ++letters[c];
                if (!alphabet.count(c) && !ex.count("capitals"))
                    errors.push_back(At(t) + ": \"" + w + "\" holds a character outside the alphabet");
                if (extra.count(c)) {
                    wordExtra = true;
                    ++extraLetterCount[c];
                }
            }
            if (wordExtra) ++extraWords;
            hasExtra = hasExtra || wordExtra;
            if (lang.at("table").value("uniqueWords", false)) {
                // emplace leaves an existing holder in place and returns it. A repeat within the
                // same entry is skipped because it was reported above as standing twice, and pairs
                // in "repeatedSets" may share words.
                auto [it, fresh] = wordAt.emplace(w, t);
                if (!fresh && it->second != t && !Repeated(lang, it->second, t)) errors.push_back(At(t) + ": \"" + w + "\" also stands at " + At(it->second));
            }
        }
        if (hasExtra) ++extraEntries;
        if (!sameLength) {
            errors.push_back(At(t) + ": words of more than one length: " + Quote(e));
            // An uneven entry enters none of the groups. The totals compared later fall short by
            // it, so one such entry can cause further messages about counts.
            continue;
        }
        if (len < minLength || len > maxLength) errors.push_back(At(t) + ": words of " + std::to_string(len) + " characters");
        lengths[static_cast<std::size_t>(t)] = len;
        // Entries are anagram sets unless the table says "anagrams": false or the entry departs
        // from the rule. The empty test protects e[0].
        if (!e.empty() && figures.value("anagrams", true) && !ex.count("anagram")) {
            const auto key = LetterKey(e[0]);
            for (const auto& w : e)
                if (LetterKey(w) != key) errors.push_back(At(t) + ": \"" + w + "\" is not an anagram of \"" + e[0] + "\"");
            // Sits inside the anagram branch, so an exempt entry is neither compared nor
            // remembered as the holder of its letters.
            if (figures.value("uniqueLetterSets", false)) {
                auto [it, fresh] = keyAt.emplace(key, t);
                if (!fresh && !Repeated(lang, it->second, t)) errors.push_back(At(t) + ": the same letters as " + At(it->second));
            }
        }
        // The shared ranges of each value.
        const json& vr = profile_.at("valueRanges").at(std::to_string(v));
        if (len < vr["length"][0].get<int>() || len > vr["length"][1].get<int>())
            errors.push_back(At(t) + ": " + std::to_string(len) + " letters at value " + std::to_string(v));
        if (n < vr["words"][0].get<int>() || n > vr["words"][1].get<int>())
            errors.push_back(At(t) + ": " + std::to_string(n) + " words at value " + std::to_string(v));
        byValue[v].Add(e, len);
        byRun[static_cast<std::size_t>(runOf[static_cast<std::size_t>(t)])].Add(e, len);
        whole.Add(e, len);
        wordsByLength[len] += n;
        (v >= 50 ? surpriseWords : ordinaryWords) += n;
    }

    // Whole-table figures.
    CheckGroup("the table", whole, json{{"words", figures.at("words")}}, errors);
    // CheckGroup tests only the keys it finds, so an object made with a single key runs just that
    // comparison, under the name of the table.
    if (figures.contains("wordsPerEntry"))
        CheckGroup("the table", whole, json{{"wordCountRange", figures["wordsPerEntry"]}}, errors);
    if (figures.contains("entriesByWordCount"))
        CheckGroup("the table", whole, json{{"wordCountCounts", figures["entriesByWordCount"]}}, errors);
    if (figures.contains("entriesByLength"))
        CheckGroup("the table", whole, json{{"lengthCounts", figures["entriesByLength"]}}, errors);
    if (figures.contains("wordsByLength") && wordsByLength != FromJson(figures["wordsByLength"]))
        errors.push_back("the table: words per length " + Show(wordsByLength) + ", want " + Show(FromJson(figures["wordsByLength"])));
    if (figures.contains("entriesTwoThreeFourPlus")) {
        // Follows the comparison of "entriesByWordCount" above for a reason: reading wordCounts[2]
        // and [3] with operator[] adds zero entries where none exist, and these would make that
        // comparison fail.
        int four = 0;
        for (const auto& [k, n] : whole.wordCounts)
            if (k >= 4) four += n;
        const std::vector<int> got{whole.wordCounts[2], whole.wordCounts[3], four};
        if (got != figures["entriesTwoThreeFourPlus"].get<std::vector<int>>())
            errors.push_back("the table: entries of 2 / 3 / 4 or more words " + std::to_string(got[0]) + " / " +
                             std::to_string(got[1]) + " / " + std::to_string(got[2]));
    }
    if (figures.contains("distinctCharacters") && static_cast<int>(letters.size()) != figures["distinctCharacters"].get<int>())
        errors.push_back("the table: " + std::to_string(letters.size()) + " distinct characters, want " +
                         std::to_string(figures["distinctCharacters"].get<int>()));
    if (figures.contains("ordinaryWords") && ordinaryWords != figures["ordinaryWords"].get<int>())
        errors.push_back("the table: " + std::to_string(ordinaryWords) + " words in ordinary entries");
    if (figures.contains("surpriseWords") && surpriseWords != figures["surpriseWords"].get<int>())
        errors.push_back("the table: " + std::to_string(surpriseWords) + " words in surprise entries");
    // The counts come from extraLetterCount, so a letter that is not among "extraLetters" reads as
    // 0 here even if words hold it.
    if (figures.contains("letterCounts"))
        for (const auto& [c, n] : figures["letterCounts"].items()) {
            const int got = extraLetterCount.count(Decode(c).at(0)) ? extraLetterCount[Decode(c).at(0)] : 0;
            if (got != n.get<int>()) errors.push_back("the table: " + c + " " + std::to_string(got) + " times, want " + std::to_string(n.get<int>()));
        }
    if (figures.contains("extraLetterWords") && extraWords != figures["extraLetterWords"].get<int>())
        errors.push_back("the table: " + std::to_string(extraWords) + " words with letters beyond A to Z");
    if (figures.contains("extraLetterEntries") && extraEntries != figures["extraLetterEntries"].get<int>())
        errors.push_back("the table: " + std::to_string(extraEntries) + " entries with letters beyond A to Z");

    for (const auto& [v, t] : lang.at("values").items()) {
        // byValue[vi] makes an empty group for a value that no entry has, so its targets are still
        // compared and reported.
        const int vi = std::stoi(v);
        CheckGroup("value " + v, byValue[vi], t, errors);
    }
    for (std::size_t r = 0; r < runs.size() && r < lang.at("runs").size(); ++r)
        CheckGroup("run " + std::to_string(r + 1), byRun[r], lang["runs"][r], errors);

    for (const auto& q : lang.at("quoted")) {
        const int t = q.at("index");
        const Entry want = q.at("words").get<Entry>();
        // The words must match in their order. An index outside the table is an error here and
        // prints "none", whereas partly given entries outside it are skipped.
        if (t < 0 || t >= count || table[static_cast<std::size_t>(t)] != want)
            errors.push_back(At(t) + ": want " + Quote(want) + ", has " + (t >= 0 && t < count ? Quote(table[static_cast<std::size_t>(t)]) : "none"));
    }

    CheckContentRules(profile_, lang, table, value, runOf, errors);

    // Denied forms, by exact match only: a word that merely begins with one is fine. The words of
    // quoted entries, and the given words of partly given ones, stay as the content gives them.
    if (!denied_.empty()) {
        std::set<int> quoted;
        for (const auto& q : lang.at("quoted")) quoted.insert(q.at("index").get<int>());
        // Collected over the whole table: a word given for one entry is accepted in every other
        // entry too.
        std::set<std::string> given;
        for (const auto& p : lang.value("partly", json::array())) {
            const json at = p.value("at", json::object());
            for (const auto& [place, w] : at.items()) given.insert(w.get<std::string>());
            for (const auto& w : p.value("among", json::array())) given.insert(w.get<std::string>());
            if (p.contains("last")) given.insert(p["last"].get<std::string>());
        }
        for (int t = 0; t < count; ++t) {
            if (quoted.count(t)) continue;
            for (const auto& w : table[static_cast<std::size_t>(t)])
                if (denied_.count(w) && !given.count(w)) errors.push_back(At(t) + ": \"" + w + "\" is a denied word");
        }
    }

    // Two spellings of one word in one entry that no quote gives.
    if (!variants_.empty()) {
        std::set<int> quoted;
        for (const auto& q : lang.at("quoted")) quoted.insert(q.at("index").get<int>());
        for (int t = 0; t < count; ++t) {
            if (quoted.count(t)) continue;
            const Entry& e = table[static_cast<std::size_t>(t)];
            // A set makes the lookups cheap for each pair. Both spellings must be present, so
            // their order in the pair does not matter.
            const std::set<std::string> words(e.begin(), e.end());
            for (const auto& [a, b] : variants_)
                if (words.count(a) && words.count(b))
                    errors.push_back(At(t) + ": \"" + a + "\" and \"" + b + "\" are two spellings of one word");
        }
    }

    // A constraint names its entries as a list or as a stretch from "from" to "to" with both ends
    // included; indexes outside the table are skipped. The length and word ranges include their
    // ends as well.
    for (const auto& c : lang.value("constraints", json::array())) {
        std::vector<int> idx;
        if (c.contains("indexes"))
            idx = c["indexes"].get<std::vector<int>>();
        else
            for (int t = c.at("from"); t <= c.at("to").get<int>(); ++t) idx.push_back(t);
        for (int t : idx) {
            if (t < 0 || t >= count) continue;
            const Entry& e = table[static_cast<std::size_t>(t)];
            const int len = lengths[static_cast<std::size_t>(t)], n = static_cast<int>(e.size());
            if (c.contains("length") && (len < c["length"][0].get<int>() || len > c["length"][1].get<int>()))
                errors.push_back(At(t) + ": " + std::to_string(len) + " letters where " + c["length"].dump() + " stand");
            if (c.contains("wordCount") && (n < c["wordCount"][0].get<int>() || n > c["wordCount"][1].get<int>()))
                errors.push_back(At(t) + ": " + std::to_string(n) + " words where " + c["wordCount"].dump() + " stand");
            if (c.value("noExtraLetters", false))
                for (const auto& w : e)
                    for (char32_t ch : Decode(w))
                        if (extra.count(ch)) errors.push_back(At(t) + ": \"" + w + "\" before the first letter beyond A to Z");
        }
    }

    // These checks only append to errors and change nothing that the others read, so their order
    // decides no more than the order of the messages.
    CheckConfinedLetters(table, figures, errors);
    CheckPartly(table, lang, errors);
    CheckBigSetsShorter(table, value, lengths, figures, errors);
    CheckLetterRepeats(table, figures, errors);
    CheckMostLetters(table, lengths, figures, errors);
    CheckSplitPair(table, figures, errors);
    CheckGroups(table, value, lengths, lang, errors);
    CheckModeLengths(byRun, lang, errors);
    CheckDistinctWords(table, figures, errors);
    CheckFoldedEntries(table, figures, errors);

    // Statistics, not targets.
    long total = 0;
    for (const auto& [c, n] : letters) total += n;
    std::string freq;
    std::vector<std::pair<long, char32_t>> sorted;
    // Negated counts let a plain ascending sort put the most frequent letter first, with ties in
    // code point order. A 5, B 9 and C 5 come out as B 9, A 5, C 5.
    for (const auto& [c, n] : letters) sorted.emplace_back(-n, c);
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [n, c] : sorted) freq += " " + Utf8(c) + " " + std::to_string(-n);
    res.report.push_back("letters " + std::to_string(total) + ":" + freq);
    int alphabetical = 0, firstFirst = 0;
    for (const auto& e : table) {
        // Order here is by bytes, not by a language's alphabet, and an entry of one word counts as
        // sorted.
        if (std::is_sorted(e.begin(), e.end())) ++alphabetical;
        if (!e.empty() && std::min_element(e.begin(), e.end()) == e.begin()) ++firstFirst;
    }
    res.report.push_back("entries in alphabetical order " + std::to_string(alphabetical) + ", first word alphabetically first " +
                         std::to_string(firstFirst));
    int falls = 0, fallsInside = 0;
    std::string stretches;
    // Each run starts as one stretch, and every fall in length inside it opens another. Lengths 3
    // 4 4 3 5 have one fall, so they make 2 stretches; equal neighbours do not break one.
    std::vector<int> rising(runs.size(), 1);
    for (int t = 1; t < count; ++t)
        if (lengths[static_cast<std::size_t>(t)] < lengths[static_cast<std::size_t>(t - 1)]) {
            ++falls;
            // A fall at the border of two runs counts in the total but not as one inside a run.
            if (runOf[static_cast<std::size_t>(t)] == runOf[static_cast<std::size_t>(t - 1)]) {
                ++fallsInside;
                ++rising[static_cast<std::size_t>(runOf[static_cast<std::size_t>(t)])];
            }
        }
    for (std::size_t r = 0; r < runs.size(); ++r) stretches += " " + std::to_string(rising[r]);
    res.report.push_back("length falls " + std::to_string(falls) + " (" + std::to_string(fallsInside) + " inside runs); rising stretches by run:" + stretches);
    return res;
}

}  // namespace levelvalidator
