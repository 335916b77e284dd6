// The validator passes on the committed tables and catches a broken one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tools/levelvalidator/LevelValidator.h"

namespace {

using levelvalidator::Entry;
using levelvalidator::Table;
using nlohmann::json;

// Ends in a slash because the paths below are made by plain concatenation. It is reached from the
// data directory, so the tests do not depend on the directory they are started in.
const std::string kTools = std::string(VELMORA_DATA_DIR) + "/../tools/levelbuilder/";

// json::parse throws on malformed text, so a damaged configuration ends the test with an
// exception.
json Load(const std::string& path) { return json::parse(levelvalidator::ReadFile(path)); }

// Everything one validation needs, loaded from disk for each object. The members are open so that
// a test can spoil the table, the configuration or the lists and then call Check; since each case
// makes its own object, no damage carries over to the next.
struct Language {
    json profile = Load(kTools + "profile.json");
    json config;
    Table table;

    // Words that must not appear, filled from the committed list of the language. It stays empty
    // when there is no such list.
    std::set<std::string> denied;
    // Pairs of spellings of one word, gathered from two optional files; a pair that stands in both
    // is kept once.
    std::set<std::pair<std::string, std::string>> variants;

    explicit Language(const std::string& code)
        : config(Load(kTools + "languages/" + code + ".json")),
          table(levelvalidator::ParseTable(levelvalidator::ReadFile(std::string(VELMORA_DATA_DIR) + "/levels/" + code + ".txt"))) {
        const std::string deniedPath = kTools + "denied/" + code + ".txt";
        // Not every language needs a list, so the file is looked for before it is read.
        if (std::filesystem::exists(deniedPath)) denied = levelvalidator::ParseWordList(levelvalidator::ReadFile(deniedPath));
        for (const std::string& pairs : {kTools + "words/" + code + "/variants.txt", kTools + "denied/" + code + ".variants.txt"})
            if (std::filesystem::exists(pairs)) variants.merge(levelvalidator::ParseWordPairs(levelvalidator::ReadFile(pairs)));
    }

    // Makes a new validator on each call from the members as they are now, so edits made between
    // two calls take effect in the second.
    levelvalidator::Result Check() const { return levelvalidator::Validator(profile, config, denied, variants).Check(table); }
};

// Looks for the text inside any one message. One broken entry can bring several errors, and this
// leaves their number and order open.
bool Mentions(const levelvalidator::Result& r, const std::string& text) {
    for (const auto& e : r.errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

TEST(LevelValidator, CommittedTablesPass) {
    for (const char* code : {"en", "de", "es", "fr", "no", "nl", "sv", "ru"}) {
        const auto result = Language(code).Check();
        // The message falls back to an empty text because front() must not be called on an empty
        // list of errors.
        EXPECT_TRUE(result.Ok()) << code << ": " << (result.errors.empty() ? "" : result.errors.front());
        EXPECT_FALSE(result.report.empty());
    }
}

struct Breakage {
    const char* name;
    const char* code;
    // Gets the whole Language, so a case can spoil either side of the comparison: the table or the
    // figures it is held against.
    std::function<void(Language&)> breakIt;
    // Should name the place or the figure as closely as the message allows, since a vague text
    // could be met by an error that the case was not meant to cause.
    const char* expected;  // part of one error message
};

TEST(LevelValidator, CatchesBrokenTables) {
    // Some cases change the table; others leave it alone and move one wanted figure, as with 5630
    // German words where the message must report the 5629 present. That shows the figures are
    // compared exactly. Positions in the configuration start at 0 while messages number the runs
    // from 1, so runs[3] is reported as run 4; table indexes are the same in both.
    const Breakage cases[] = {
        {"word that is no anagram", "en", [](Language& l) { l.table[500][1] = "ZZZZZZZZ"; }, "table index 500"},
        {"words of two lengths", "de", [](Language& l) { l.table[900][0] += "E"; }, "more than one length"},
        {"word twice in an entry", "en", [](Language& l) { l.table[600][1] = l.table[600][0]; }, "twice"},
        {"lower-case letter", "de", [](Language& l) { l.table[1200] = {"abc", "bca"}; }, "outside the alphabet"},
        {"one entry too few", "en", [](Language& l) { l.table.pop_back(); }, "2218 entries"},
        {"missing quoted entry", "en", [](Language& l) { std::swap(l.table[1], l.table[2]); }, "table index 1: want"},
        {"quoted German row moved", "de", [](Language& l) { std::swap(l.table[986], l.table[985]); }, "table index 986"},
        {"quoted row in another order", "de", [](Language& l) { std::swap(l.table[17][1], l.table[17][2]); }, "table index 17"},
        {"whole-table word count off by one", "de", [](Language& l) { l.config["table"]["words"] = 5630; }, "the table: words 5629"},
        {"value figure off by one", "de", [](Language& l) { l.config["values"]["3"]["words"] = 482; }, "value 3: words"},
        {"run length range off by one", "en", [](Language& l) { l.config["runs"][3]["lengthRange"][1] = 7; }, "run 4: word lengths"},
        {"word in two entries", "en", [](Language& l) { l.table[2000] = {l.table[1000][0], l.table[1000][1]}; }, "also stands at"},
        {"umlaut count off by one", "de", [](Language& l) { l.config["table"]["letterCounts"]["Ö"] = 120; }, "Ö 119 times"},
        {"words-per-entry range off by one", "en", [](Language& l) { l.config["table"]["wordsPerEntry"][1] = 8; }, "words per entry"},
        {"nine words at an ordinary value", "en", [](Language& l) { l.table[1500] = l.table[2089]; }, "9 words at ordinary value 6"},
        {"umlaut before its first entry", "de", [](Language& l) { std::swap(l.table[19], l.table[20]); }, "before the first letter beyond"},
        {"confined letter elsewhere", "no", [](Language& l) { std::swap(l.table[121], l.table[120]); }, "table index 120: \"PACE\" holds C"},
        {"given word of a partly given entry missing", "no", [](Language& l) { std::swap(l.table[1041][2], l.table[1041][5]); },
         "table index 1041: want \"REGENT\" as word 2"},
        {"partly given entry of another size", "no", [](Language& l) { l.table[1041].pop_back(); }, "table index 1041: want 10 words"},
        {"big sets longer than pairs", "no",
         [](Language& l) {
             // Lengthens just the entries of four or more words, so they stop being shorter than
             // the small ones. All words of an entry get the same eight letters, so they stay
             // anagrams of one length, and a four-letter word becomes twelve letters long.
             for (int t = 84; t <= 300; ++t)
                 if (l.table[static_cast<std::size_t>(t)].size() >= 4)
                     for (auto& w : l.table[static_cast<std::size_t>(t)]) w += "ABCDEFGH";
         },
         "value 3: entries of 4 or more words are not shorter"},
        {"a letter three times in a short word", "nl", [](Language& l) { l.table[100] = {"EEEK", "KEEE"}; }, "\"EEEK\" holds a letter 3 times"},
        {"IJ together and apart at an unlisted entry", "nl", [](Language& l) { std::swap(l.table[396], l.table[395]); },
         "table index 395: IJ together in one word and apart in another"},
        {"IJ no longer apart at a listed entry", "nl", [](Language& l) { l.table[396].pop_back(); }, "table index 396: not IJ together"},
        {"repeated set outside the listed pairs", "sv", [](Language& l) { l.table[1500] = l.table[972]; }, "table index 1500: \"NÄRMASTE\" also stands at"},
        {"partly given words at neither of their indexes", "sv", [](Language& l) { std::swap(l.table[1054], l.table[1053]); std::swap(l.table[1055], l.table[1052]); },
         "want \"ANSTÄLLNINGAR\" as word 0"},
        {"most frequent length of a run", "sv", [](Language& l) { l.config["runs"][3]["modeLengths"] = {4}; }, "run 4: most frequent lengths"},
        {"series word count", "sv", [](Language& l) { l.config["stretches"][0]["words"] = 2522; }, "the first series: words 2521"},
        {"distinct words", "sv", [](Language& l) { l.config["table"]["distinctWords"] = 5114; }, "5113 distinct words"},
        {"the Latin E at 297", "ru", [](Language& l) { l.table[297] = {"\u0410\u041A\u0422E\u0420", "\u0422E\u0420\u041A\u0410"}; },
         "table index 297: \"\u0410\u041A\u0422E\u0420\" holds a character outside the alphabet"},
        {"a broken Е/Ё pair", "ru", [](Language& l) { std::swap(l.table[333][0], l.table[333][1]); }, "table index 333: not the words of table index 1203"},
        {"Ё outside its entries", "ru", [](Language& l) { std::swap(l.table[46], l.table[45]); }, "table index 45: Ё outside its listed entries"},
        {"another entry with as many letters as the largest", "nl", [](Language& l) { l.table[1000] = l.table[1161]; },
         "table index 1000: as many letters as table index 1161"},
        {"partly given words in another order", "es", [](Language& l) { std::swap(l.table[17][0], l.table[17][1]); }, "as word 0"},
        {"partly given word missing", "es", [](Language& l) { l.table[1095][0] = l.table[1095][1]; }, "want \"AÑADAMOS\" as word 0"},
        {"confined letter elsewhere", "es", [](Language& l) { l.table[1600] = {"LÚA", "ÚLA"}; }, "table index 1600: \"LÚA\" holds a letter kept out"},
        {"Ñ in a surprise entry", "es", [](Language& l) { std::swap(l.table[2098], l.table[2099]); }, "table index 2099: "},
        {"two accents in a word", "es", [](Language& l) { l.table[1600] = {"ÁÉL", "LÁÉ"}; }, "holds 2 letters beyond A to Z"},
        {"a repeat not listed", "es", [](Language& l) { l.table[600] = l.table[500]; }, "also stands at"},
        {"a listed repeat that differs", "es", [](Language& l) { std::swap(l.table[1082][0], l.table[1082][1]); }, "table index 1082: want"},
        {"accented words off by one", "es", [](Language& l) { l.config["letterGroups"][0]["words"] = 537; }, "letter group accented: 536 words"},
        {"mean word length off by a hundredth", "es", [](Language& l) { l.config["values"]["1"]["meanWordLength"] = "3.58"; }, "value 1: mean word length"},
        {"most common length", "es", [](Language& l) { l.config["values"]["3"]["mostCommonLength"] = 4; }, "more common than 4"},
        {"letters per entry range", "es", [](Language& l) { l.config["values"]["2"]["lettersRange"][1] = 9; }, "value 2: letters per entry"},
        {"ordinary group word count", "es", [](Language& l) { l.config["groups"][0]["wordCountCounts"]["7"] = 5; }, "ordinary entries: entries per number of words"},
    };
    for (const auto& c : cases) {
        // Loaded anew for each case, so the table starts out as committed and the error comes from
        // this one change.
        Language lang(c.code);
        c.breakIt(lang);
        const auto result = lang.Check();
        EXPECT_FALSE(result.Ok()) << c.name;
        // Failing is not enough: the expected message must be there, or a case could pass because
        // of some unrelated error.
        EXPECT_TRUE(Mentions(result, c.expected)) << c.name << ": " << (result.errors.empty() ? "" : result.errors.front());
    }
}

struct DeniedCase {
    const char* name;
    const char* code;
    // Replaces the committed list for the case, so the result depends on these words and not on
    // what the files hold.
    std::set<std::string> denied;
    std::function<void(Language&)> edit;
    // A null pointer marks the cases where denied words must not cause an error, either because
    // they match no whole word or because they stand in a quoted entry.
    const char* expected;  // part of one error message, or nullptr when the table passes
};

TEST(LevelValidator, DeniedWordsByExactMatchOutsideQuotedEntries) {
    const DeniedCase cases[] = {
        {"inflected form of a denied stem", "de", {"HURENDEN"}, [](Language& l) { l.table[1500] = {"HURENDEN", "HUNDERE"}; },
         "\"HURENDEN\" is a denied word"},
        {"denied word as the last of an entry", "en", {"ZZZ"}, [](Language& l) { l.table[900].back() = "ZZZ"; }, "table index 900: \"ZZZ\""},
        {"words that only begin or end with a denied one", "en", {}, [](Language& l) {
             // All words of the table are gathered first, because a shortened or lengthened word
             // may itself be in the table, and denying it would then be an exact match and a
             // proper error.
             std::set<std::string> inTable;
             for (const auto& e : l.table) inTable.insert(e.begin(), e.end());
             // Makes three near misses from each word: without its last letter, without its first,
             // and with an S added. From a word ABCD these are ABC, BCD and ABCDS, and none of
             // them may count as a match for ABCD.
             for (const auto& w : l.table[700])
                 for (const std::string& d : {w.substr(0, w.size() - 1), w.substr(1), w + "S"})
                     if (!inTable.count(d)) l.denied.insert(d);
             // Makes sure enough near misses were added for the pass to mean something. A fatal
             // assertion here leaves just the lambda, which is allowed because it returns void,
             // but still marks the test as failed.
             ASSERT_GE(l.denied.size(), 3u);
         },
         nullptr},
        {"denied word in a quoted entry", "de", {"GEIL"}, [](Language&) {}, nullptr},
        {"quoted English word denied", "en", {"CAT", "PAIREST"}, [](Language&) {}, nullptr},
    };
    for (const auto& c : cases) {
        Language lang(c.code);
        // Has to come before the edit, since one case adds its own words to the list and would
        // lose them if the order were reversed.
        lang.denied = c.denied;
        c.edit(lang);
        const auto result = lang.Check();
        if (c.expected == nullptr) {
            EXPECT_TRUE(result.Ok()) << c.name << ": " << (result.errors.empty() ? "" : result.errors.front());
        } else {
            // Checks for the one message and leaves others open, since putting new words into an
            // entry can upset other figures as well.
            EXPECT_TRUE(Mentions(result, c.expected)) << c.name << ": " << (result.errors.empty() ? "" : result.errors.front());
        }
    }
}

// The committed lists hold the inflected forms the builder derived, so a form never typed into a
// list by hand still fails.
TEST(LevelValidator, CommittedDeniedFormsCatchInflectedWords) {
    // Unlike the cases above, these run against the lists loaded from disk, so they show that the
    // committed forms themselves hold the words.
    const struct {
        const char* code;
        Entry entry;
        const char* expected;
    } cases[] = {
        {"de", {"HURENDEN", "HUNDERE"}, "\"HURENDEN\" is a denied word"},
        {"de", {"SCHEISST", "SCHIESST"}, "\"SCHEISST\" is a denied word"},
        {"en", {"DAGOES", "GOADES"}, "\"DAGOES\" is a denied word"},
        {"en", {"RETARDED", "TARDREED"}, "\"RETARDED\" is a denied word"},
    };
    for (const auto& c : cases) {
        Language lang(c.code);
        // Without a list no word could be denied; stopping here reports the empty list as the
        // cause instead of a missing message.
        ASSERT_FALSE(lang.denied.empty()) << c.code;
        // The whole entry is replaced by the word and an anagram of it, at an index outside the
        // quoted entries, where denied words are allowed.
        lang.table[1500] = c.entry;
        EXPECT_TRUE(Mentions(lang.Check(), c.expected)) << c.code << " " << c.entry[0];
    }
}

// The word-rules fixture: its denied forms hold a listed word's stem and forms, a form by an ending
// of a stem the dictionary does not know, a compound of a joining form, a listed foreign word, a
// Roman numeral and a spelling without its mark; not a word that only holds a denied one, a kept
// word, the other forms of an exact-only entry, nor a ranked word that reads as a numeral.
TEST(LevelValidator, FixtureDeniedFormsFollowTheWordRules) {
    const std::string fixture = kTools + "fixtures/fair/";
    const auto denied = levelvalidator::ParseWordList(levelvalidator::ReadFile(fixture + "expected/denied/fair.txt"));
    // These must be in the list the builder is expected to derive; the words on the next line must
    // be absent from it.
    for (const char* w : {"DIRT", "DIRTS", "GRODES", "SMOTLAPP", "SNOT", "DONE", "CLI", "ETAPE"}) EXPECT_TRUE(denied.count(w)) << w;
    for (const char* w : {"ANMCARP", "SMOTLAMP", "SNOTS", "TRID", "DIV", "PEATE"}) EXPECT_FALSE(denied.count(w)) << w;
    // No spelling pairs are passed, so this validator works with the denied words alone.
    const levelvalidator::Validator validator(Load(fixture + "profile.json"), Load(fixture + "languages/fair.json"), denied);
    Table table = levelvalidator::ParseTable(levelvalidator::ReadFile(fixture + "expected/fair.txt"));
    // The untouched fixture has to pass first, so that the error after the next edit can be put
    // down to that edit.
    EXPECT_TRUE(validator.Check(table).Ok());
    // TRID is an anagram of DIRT and was shown above not to be denied, so the message has to name
    // DIRT alone.
    table[7] = {"DIRT", "TRID"};
    EXPECT_TRUE(Mentions(validator.Check(table), "table index 7: \"DIRT\" is a denied word"));
}

// Two spellings of one word may share a quoted entry only.
TEST(LevelValidator, VariantPairsOutsideQuotedEntries) {
    Language lang("en");
    // Replaces the pairs read from the files, so the outcome rests on these two.
    lang.variants = {{"METER", "METRE"}, {"PIASTER", "PIASTRE"}};
    lang.table[1211] = {"METER", "METRE"};
    EXPECT_TRUE(Mentions(lang.Check(), "table index 1211: \"METER\" and \"METRE\" are two spellings of one word"));
    // One spelling of the pair is still in the entry, but its partner is gone, so the rule no
    // longer applies.
    lang.table[1211] = {"METRE", "RETEM"};
    const auto result = lang.Check();
    // Looks for the spelling message alone, since the made-up word may cause other errors. The
    // call to front() is reached just when that message was found, so the list is not empty then.
    EXPECT_FALSE(Mentions(result, "two spellings")) << result.errors.front();
    // The first two words of a line make the pair, parted by spaces or a tab, and the rest is a
    // note. Comment lines, blank lines and a line with a single word such as C give nothing.
    EXPECT_EQ(levelvalidator::ParseWordPairs("# made by the builder\nMETER METRE ER/RE variants\n\nA\tB\nC\n"),
              (std::set<std::pair<std::string, std::string>>{{"METER", "METRE"}, {"A", "B"}}));
}

// French 2200 holds 11 words where the figures want 12, and 2173 holds 6 where they want 7: each
// waiver moves the figures it names, and only waivers as configured do.
TEST(LevelValidator, WaiverMovesTheFiguresItNamesAndNoOthers) {
    struct Case {
        const char* name;
        std::function<void(Language&)> change;
        // Here an empty text, not a null pointer, marks the case that passes, and the loop tests
        // its first character.
        const char* expected;  // part of one error message; empty when the table passes
    };
    // A waiver states the figure it starts from, so a wanted 5655 against the configured 5654 is
    // refused instead of applied. Taking one move away leaves that figure unadjusted and it fails,
    // and entry 1051, which has no waiver, may not be short.
    const Case cases[] = {
        {"as configured", [](Language&) {}, ""},
        {"without the waiver", [](Language& l) { l.config.erase("waivers"); }, "table index 2200: want 12 words"},
        {"a stale figure", [](Language& l) { l.config["waivers"][0]["moves"][0]["want"] = 5655; }, "waiver at table index 2200: /table/words is 5654"},
        {"a figure it does not move", [](Language& l) { l.config["waivers"].back()["moves"].erase(1); }, "distinct words"},
        {"another entry short", [](Language& l) { l.table[1051].pop_back(); }, "table index 1051: want 11 words"},
    };
    for (const auto& c : cases) {
        Language lang("fr");
        c.change(lang);
        const auto result = lang.Check();
        if (*c.expected == '\0') {
            EXPECT_TRUE(result.Ok()) << c.name << ": " << (result.errors.empty() ? "" : result.errors.front());
            // Fatal because both elements are read below. Waivers that were accepted are still
            // reported, so a passing table shows where it falls short.
            ASSERT_EQ(result.waivers.size(), 2u) << c.name;
            EXPECT_NE(result.waivers[0].find("waiver at table index 2200: 11 words, want 12"), std::string::npos) << result.waivers[0];
            EXPECT_NE(result.waivers[1].find("waiver at table index 2173: 6 words, want 7"), std::string::npos) << result.waivers[1];
        } else {
            EXPECT_FALSE(result.Ok()) << c.name;
            EXPECT_TRUE(Mentions(result, c.expected)) << c.name << ": " << (result.errors.empty() ? "" : result.errors.front());
        }
    }
}

TEST(LevelValidator, ReadsWordFiles) {
    // The first word of a line counts and the rest is a note, after a space or a tab alike.
    // Leading spaces, blank lines and comment lines are dropped.
    EXPECT_EQ(levelvalidator::ParseWordList("# made by the builder\nABC\n\n  DEF reason here\nGHI\tnote\n"),
              (std::set<std::string>{"ABC", "DEF", "GHI"}));
}

TEST(LevelValidator, CountsCodePoints) {
    EXPECT_EQ(levelvalidator::CodePointCount("HÖR"), 3);
    EXPECT_EQ(levelvalidator::CodePointCount("АКТEР"), 5);
    // A space counts like a letter: seven letters and the space at the end make 8.
    EXPECT_EQ(levelvalidator::CodePointCount("VOLANTE "), 8);
    // A lead byte without the byte that should follow it is malformed UTF-8, reported as -1 and
    // not as a partial count.
    EXPECT_EQ(levelvalidator::CodePointCount("\xC3"), -1);
    // Just the tab parts words, so the space stays inside the first one and can be reported as a
    // bad character later.
    EXPECT_EQ(levelvalidator::ParseTable("A B\tC\n").at(0), (levelvalidator::Entry{"A B", "C"}));
}

}  // namespace
