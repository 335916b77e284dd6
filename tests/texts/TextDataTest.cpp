// The interface texts as stored: the same keys in every language file, the texts the game
// quotes, the markers only where code expects them, and the details that belong to the data.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Parameters/InterfaceTexts.h"
#include "Scripts/Utils.h"
#include "engine/core/Log.h"

namespace {

// Taken from the production constant, so the language loops below grow with it. The arrays of
// names and builders in the last test and the cell list are written out by hand and have to be
// extended along with it.
constexpr int kLanguages = InterfaceTexts::kLanguageCount;
// These are positions in the language order that the last test spells out by name. Indexes 5, 6
// and 8 (Svenska, Português, Nederlands) have no constant here, because no check singles them out
// by name.
constexpr int kGerman = 0, kEnglish = 1, kSpanish = 2, kFrench = 3, kItalian = 4, kRussian = 7, kNorwegian = 9;

// Hands back the manager's own vector by reference rather than a copy. The last test relies on
// this when it compares table addresses.
const std::vector<std::string>& Table(int lang) { return LocalizationManager::GetArrayLocalization(lang); }

// Goes from key to list position to cell. A key that is not in the list throws instead of indexing
// with a negative number, so a typo in a test ends that test with a message naming the key. The
// at() call likewise throws if a table is shorter than the list.
const std::string& Text(int lang, std::string_view key) {
    const int index = InterfaceTexts::IndexOf(key);
    if (index < 0) throw std::invalid_argument("not a label key: " + std::string(key));
    return Table(lang).at(static_cast<std::size_t>(index));
}

// Counts matches that do not overlap, since each search resumes after the whole previous match:
// "***" is found once in "***", while "*" is found three times. The part must not be empty,
// because the search position would then stop advancing.
std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Cuts at each separator and keeps empty pieces, so n separators give n + 1 pieces: "a##b" becomes
// "a", "", "b". A text without the separator comes back whole as the single piece. Later checks
// depend on the empty pieces to notice doubled separators and blank lines.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // When no separator is left, npos as the length takes the rest of the text. This last
        // piece is pushed before the return, so text after the final separator is not lost.
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// Returns an owned string so that callers can join it with + into trace labels. An index outside
// the list throws; a negative one does too, since the cast turns it into a huge value.
std::string Name(int lang) { return std::string(InterfaceTexts::languageCodes.at(static_cast<std::size_t>(lang))); }

TEST(TextDataTest, KeyListIsTheFixedOrderWithLangLabelFirst) {
    const InterfaceTexts::KeyMap& keys = LocalizationManager::GetLabelToInt();
    // The count is checked first because the lookups below use at(), which throws on an absent key
    // and would end the test with a less direct message.
    ASSERT_EQ(keys.size(), 43u);
    // A sample of fixed positions written as plain numbers, independent of the key array. It marks
    // the ends of the numbered runs, such as day1text to day7text at 1 to 7 and coffee1 to coffee7
    // at 8 to 14, so a key inserted or moved before any of them shows up as a shifted index.
    const std::pair<const char*, int> expected[] = {
        {"LangLabel", 0},          {"day1text", 1},          {"day7text", 7},           {"coffee1", 8},
        {"coffee7", 14},           {"settingsTitle", 15},    {"settingsLang", 16},      {"langTitle2", 21},
        {"levelGenericText", 22},  {"panelCoffeeText", 25},  {"howtoplaytxt1", 28},     {"ratePanelTitleText", 30},
        {"buttonRateBisGreyText", 37}, {"goVelmoraPanelTitleText", 38}, {"pleaseWait", 41}, {"weHaveWords", 42},
    };
    for (const auto& [key, index] : expected) EXPECT_EQ(keys.at(key), index) << key;
    // Ties the lookup map to the key array at every position. A key listed twice would fail here,
    // because one map entry cannot equal two different indexes.
    for (std::size_t i = 0; i < InterfaceTexts::labelKeys.size(); ++i)
        EXPECT_EQ(keys.at(std::string(InterfaceTexts::labelKeys[i])), static_cast<int>(i));
    // Keys are exact and case-sensitive.
    EXPECT_EQ(keys.count("langlabel"), 0u);
    // The stored key is spelled "supriseLevelGenericText", and language files and callers have to
    // use that spelling. This line makes sure the other spelling is not accepted beside it.
    EXPECT_EQ(keys.count("surpriseLevelGenericText"), 0u);
}

TEST(TextDataTest, EveryLanguageFileHoldsExactlyTheKeysOfTheList) {
    for (int lang = 0; lang < kLanguages; ++lang) {
        // Parses the raw embedded file again instead of looking at the finished table alone. Build
        // fills gaps with fallback text, so a finished table has its full length even when the
        // file lacks a key.
        const InterfaceTexts::Parsed parsed = InterfaceTexts::Parse(InterfaceTexts::Embedded(lang));
        EXPECT_TRUE(parsed.problems.empty()) << Name(lang) << ": " << (parsed.problems.empty() ? "" : parsed.problems[0]);
        // The present flags tell which keys the file itself supplied, as distinct from the length
        // of the result.
        EXPECT_EQ(std::count(parsed.present.begin(), parsed.present.end(), true), 43) << Name(lang);
        EXPECT_EQ(Table(lang).size(), 43u) << Name(lang);
        // With no problems reported and equal texts, the table handed to the game is shown to hold
        // the file's own words and no fallback.
        EXPECT_EQ(parsed.texts, Table(lang)) << Name(lang);
    }
}

TEST(TextDataTest, AFileIsCheckedAgainstTheKeyListNotItsOwnOrder) {
    // A complete file written in reverse order reads the same as in list order.
    std::string reversed = "{";
    // Walks the key list backwards and gives each key the value "<key> text", so every value shows
    // which key it belongs to. A parser that stored values by their place in the file would put
    // "weHaveWords text" at index 0.
    for (auto it = InterfaceTexts::labelKeys.rbegin(); it != InterfaceTexts::labelKeys.rend(); ++it)
        reversed += std::string(it == InterfaceTexts::labelKeys.rbegin() ? "" : ",") + "\"" + std::string(*it) +
                    "\":\"" + std::string(*it) + " text\"";
    reversed += "}";
    const InterfaceTexts::Parsed good = InterfaceTexts::Parse(reversed);
    EXPECT_TRUE(good.problems.empty());
    // The results must come out in list order although the input was reversed: index 0 holds
    // "LangLabel text", which stood last in the file.
    for (std::size_t i = 0; i < InterfaceTexts::kKeyCount; ++i)
        EXPECT_EQ(good.texts[i], std::string(InterfaceTexts::labelKeys[i]) + " text");

    // Builds an object holding every label key except the given one, and leaves off the closing
    // brace so that a case can append further members before closing it. An argument that matches
    // no key leaves the list complete.
    auto without = [&](std::string_view key) {
        std::string json = "{";
        // A size above 1 means something already follows the opening brace, so a comma is due;
        // this also works when the first key is the one left out. The inner parentheses build a
        // std::string first, as two character pointers cannot be added.
        for (std::string_view k : InterfaceTexts::labelKeys)
            if (k != key) json += (json.size() > 1 ? "," : "") + ("\"" + std::string(k) + "\":\"x\"");
        return json;
    };
    // One damaged input and a fragment of the message it must cause.
    struct Case {
        std::string json;
        std::string problem;
    };
    // Each input has a single defect: a missing key, an unknown key, a repeated key, a value that
    // is not a string, an unclosed object, and an array as the root. The coffee2 case drops the
    // good entry before adding the number 2; otherwise it would be a repeated key as well.
    const Case cases[] = {
        {without("pleaseWait") + "}", "\"pleaseWait\" is missing"},
        {without("") + ",\"surpriseLevelGenericText\":\"x\"}", "\"surpriseLevelGenericText\" is not a label key"},
        {without("") + ",\"day3text\":\"again\"}", "\"day3text\" is given more than once"},
        {without("coffee2") + ",\"coffee2\":2}", "\"coffee2\" is not a text"},
        {without("") , "not readable"},
        {"[\"LangLabel\"]", "not an object"},
    };
    for (const Case& c : cases) {
        const InterfaceTexts::Parsed parsed = InterfaceTexts::Parse(c.json);
        // Exactly one problem is expected, so a single defect must not be reported in two ways:
        // coffee2 with a number is "not a text" but not also missing, and an unreadable input does
        // not list all keys as missing. The assertion also protects the [0] access that follows.
        ASSERT_EQ(parsed.problems.size(), 1u) << c.problem;
        // Looks for the fragment anywhere in the message, which leaves the surrounding wording
        // free to change.
        EXPECT_NE(parsed.problems[0].find(c.problem), std::string::npos) << parsed.problems[0];
    }
}

// Follows a damaged file through Build, which has to return a full table whatever the input and
// report each problem to the log. The two halves share one log, so the error counts add up.
TEST(TextDataTest, AGapInAFileShowsTheFallbackTextAndIsLoggedOnce) {
    std::string json = "{";
    // Leaves out two keys, at positions 41 and 2, and gives the rest the value "x", which is easy
    // to tell from the English fallback.
    for (std::string_view k : InterfaceTexts::labelKeys)
        if (k != "pleaseWait" && k != "day2text") json += (json.size() > 1 ? "," : "") + ("\"" + std::string(k) + "\":\"x\"");
    json += ",\"extra\":\"y\"}";
    // Fetched before the sink is installed, so nothing this call might log can enter the counts
    // below. Build receives its address, so it has to remain the same table object while Build
    // runs.
    const InterfaceTexts::Table& english = InterfaceTexts::Get(kEnglish);
    // Declared before the scope object because locals are destroyed in reverse order: the
    // redirection ends while the sink still exists.
    engine::MemoryLogSink log;
    engine::ScopedLogSink scope(log);
    const InterfaceTexts::Table withFallback = InterfaceTexts::Build(json, "xx", &english);
    ASSERT_EQ(withFallback.size(), 43u);
    // The two gaps are filled from the same positions of the English table, while index 0 keeps
    // the file's "x". Fallback works per key and does not replace the whole table.
    EXPECT_EQ(withFallback[41], "Please wait...");
    EXPECT_EQ(withFallback[2], "Tuesday");
    EXPECT_EQ(withFallback[0], "x");
    // Two missing keys and one unknown key make three errors, one for each problem. An unknown key
    // is reported but adds no cell, which is why the size above stays 43.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("Interface texts xx: \"pleaseWait\" is missing"));
    EXPECT_TRUE(log.Contains("Interface texts xx: \"extra\" is not a label key"));

    // An unreadable file with no fallback table is the worst case. The table still has its full
    // length, and each checked cell shows its own key name, so lookups by index stay within
    // bounds.
    const InterfaceTexts::Table unreadable = InterfaceTexts::Build("{", "yy", nullptr);
    ASSERT_EQ(unreadable.size(), 43u);
    EXPECT_EQ(unreadable[0], "LangLabel");
    EXPECT_EQ(unreadable[42], "weHaveWords");
    // The log was not cleared, so this is the earlier three plus one. The unreadable file counts
    // as a single error, not as 43 missing keys.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
}

TEST(TextDataTest, QuotedTextsAreStoredCodePointForCodePoint) {
    // One expected text, found by language index and key. The order of the cells has no effect on
    // the result.
    struct Cell {
        int lang;
        const char* key;
        // Held as one element per code point, so letters that look alike but differ, such as Latin
        // P and its Cyrillic twin in "Pусский", compare as unequal.
        std::u32string text;
    };
    // English is quoted for all 43 keys, the other languages for the same 24 keys each. The
    // remaining 19 are the ones listed as written texts further down, where their shape is
    // compared with English. Odd blanks, such as the one after "Raffinato!" in the Italian praise,
    // are part of the expected value; changing a quoted text means changing its cell here too.
    const Cell cells[] = {
        {0, "LangLabel", U"Deutsch"},
        {0, "day1text", U"Montag"},
        {0, "day2text", U"Dienstag"},
        {0, "day3text", U"Mittwoch"},
        {0, "day4text", U"Donnerstag"},
        {0, "day5text", U"Freitag"},
        {0, "day6text", U"Samstag"},
        {0, "day7text", U"Sonntag"},
        {0, "coffee1", U"Espresso"},
        {0, "coffee2", U"Americano"},
        {0, "coffee3", U"Mokka"},
        {0, "coffee4", U"Macchiato"},
        {0, "coffee5", U"Cappuccino"},
        {0, "coffee6", U"Latte"},
        {0, "coffee7", U"Tee"},
        {0, "settingsLang", U"Sprache : ***"},
        {0, "levelGenericText", U"Level {0}"},
        {0, "wordsGenericText", U"{0} Wörter, {1} Buchstaben"},
        {0, "supriseLevelGenericText", U"Überraschungs-Level"},
        {0, "panelCoffeeText", U"Schmackhaft!#Ausgezeichnet!#Himmlisch!#Herrlich!#Vorzüglich!#Sehr gut!#Köstlich!#Exquisit!#Geschmackvoll!#Wunderbar!#Lecker!#Süß!#Appetitlich!#Aromatisch!#Großartig!#Erlesen!#Vorzüglich!"},
        {0, "panelFinishedText", U"{0} beendet"},
        {0, "panelCluesText", U"Hier ist deine Belohnung!"},
        {0, "ratePanelTitleText", U"Gefällt dir Velmora Cup?"},
        {0, "rateBisPanelContentText", U"Unterstütze uns und bewerte das Spiel - dafür bekommst du 5 Hinweise!"},
        {1, "LangLabel", U"English"},
        {1, "day1text", U"Monday"},
        {1, "day2text", U"Tuesday"},
        {1, "day3text", U"Wednesday"},
        {1, "day4text", U"Thursday"},
        {1, "day5text", U"Friday"},
        {1, "day6text", U"Saturday"},
        {1, "day7text", U"Sunday"},
        {1, "coffee1", U"Espresso"},
        {1, "coffee2", U"Americano"},
        {1, "coffee3", U"Mocha"},
        {1, "coffee4", U"Macchiato"},
        {1, "coffee5", U"Cappuccino"},
        {1, "coffee6", U"Latte"},
        {1, "coffee7", U"Tea"},
        {1, "settingsTitle", U"Settings"},
        {1, "settingsLang", U"Language : ***"},
        {1, "settingsRate", U"Rate the app"},
        {1, "settingsContact", U"Contact"},
        {1, "settingsRestore", U"Privacy policy"},
        {1, "langTitle", U"Language"},
        {1, "langTitle2", U"You are currently playing in :"},
        {1, "levelGenericText", U"Level {0}"},
        {1, "wordsGenericText", U"{0} Words, {1} Letters"},
        {1, "supriseLevelGenericText", U"Surprise Level"},
        {1, "panelCoffeeText", U"Delicious!#Divine!#Succulent!#Savory!#Yummy!#Pleasant!#Delectable!#Flavorful!#Exalting!#Wonderful!#Strong!#Sweet!#Tasteful!#Luscious!#Tempting!#Tasty!#Delightful!"},
        {1, "panelFinishedText", U"{0} completed"},
        {1, "panelCluesText", U"Here's your reward!"},
        {1, "howtoplaytxt1", U"How to Play ?"},
        {1, "howtoplaytxt2", U"Find all words using all the letters\n\nYour turn to play!"},
        {1, "ratePanelTitleText", U"Enjoying\nVelmora Cup ?"},
        {1, "ratePanelContentText", U"Please leave us a quick review in the App Store!"},
        {1, "buttonRateGreenText", U"Yes"},
        {1, "buttonRateGreyText", U"Later"},
        {1, "rateBisPanelTitleText", U"Want free hints?"},
        {1, "rateBisPanelContentText", U"Please support us by rating the game and receive 5 extra hints!"},
        {1, "buttonRateBisGreenText", U"Yes"},
        {1, "buttonRateBisGreyText", U"Later"},
        {1, "goVelmoraPanelTitleText", U"Congratulations!"},
        {1, "goVelmoraPanelContentText", U"The game is not over yet.\nNew levels will be added in the next updates.\nTo keep your hints and your progress in the game, make sure not to delete the app.\n\nMeanwhile, if you want more of that great exercise for the brain right now, try our free game Velmora.\nGood luck!"},
        {1, "buttonGoVelmoraOrangeText", U"Play Now"},
        {1, "pleaseWait", U"Please wait..."},
        {1, "weHaveWords", U"Loading..."},
        {2, "LangLabel", U"Español"},
        {2, "day1text", U"Lunes"},
        {2, "day2text", U"Martes"},
        {2, "day3text", U"Miércoles"},
        {2, "day4text", U"Jueves"},
        {2, "day5text", U"Viernes"},
        {2, "day6text", U"Sábado"},
        {2, "day7text", U"Domingo"},
        {2, "coffee1", U"Expreso"},
        {2, "coffee2", U"Americano"},
        {2, "coffee3", U"Moca"},
        {2, "coffee4", U"Macchiato"},
        {2, "coffee5", U"Capuchino"},
        {2, "coffee6", U"Latte"},
        {2, "coffee7", U"Té"},
        {2, "settingsLang", U"Idioma : ***"},
        {2, "levelGenericText", U"Nivel {0}"},
        {2, "wordsGenericText", U"{0} Palabras, {1} Letras"},
        {2, "supriseLevelGenericText", U"Sorpresa Nivel"},
        {2, "panelCoffeeText", U"¡Delicioso!#¡Excelente!#¡Suculento!#¡Suave!#¡Exquisito!#¡Agradable!#¡Untuoso!#¡Embriagador!#¡Emocionante!#¡Maravilloso!#¡Fuerte!#¡Dulce!#¡Goloso!#¡Gustoso!#¡Ligero!#¡Sabroso!#¡Fragante!"},
        {2, "panelFinishedText", U"{0} terminado"},
        {2, "panelCluesText", U"¡Aquí está su recompensa!"},
        {2, "ratePanelTitleText", U"¿Le gusta Velmora Cup?"},
        {2, "rateBisPanelContentText", U"¡Ayúdanos valorando el juego y conseguirá 5 pistas extra! "},
        {3, "LangLabel", U"Français"},
        {3, "day1text", U"Lundi"},
        {3, "day2text", U"Mardi"},
        {3, "day3text", U"Mercredi"},
        {3, "day4text", U"Jeudi"},
        {3, "day5text", U"Vendredi"},
        {3, "day6text", U"Samedi"},
        {3, "day7text", U"Dimanche"},
        {3, "coffee1", U"Expresso"},
        {3, "coffee2", U"Americano"},
        {3, "coffee3", U"Moka"},
        {3, "coffee4", U"Macchiato"},
        {3, "coffee5", U"Cappuccino"},
        {3, "coffee6", U"Latté"},
        {3, "coffee7", U"Thé"},
        {3, "settingsLang", U"Langue : ***"},
        {3, "levelGenericText", U"Niveau {0}"},
        {3, "wordsGenericText", U"{0} Mots, {1} Lettres"},
        {3, "supriseLevelGenericText", U"Niveau Surprise"},
        {3, "panelCoffeeText", U"Délicieux !#Excellent !#Succulent !#Suave !#Exquis !#Plaisant !#Délectable !#Enivrant !#Exaltant !#Merveilleux !#Fort !#Sucré !#Gourmand !#Onctueux !#Léger !#Savoureux !#Parfumé !"},
        {3, "panelFinishedText", U"{0} terminé"},
        {3, "panelCluesText", U"Voici votre récompense !"},
        {3, "ratePanelTitleText", U"Vous aimez Velmora Cup ?"},
        {3, "rateBisPanelContentText", U"Soutenez-nous en notant le jeu et recevez 5 indices !"},
        {4, "LangLabel", U"Italiano"},
        {4, "day1text", U"Lunedì"},
        {4, "day2text", U"Martedì"},
        {4, "day3text", U"Mercoledì"},
        {4, "day4text", U"Giovedì"},
        {4, "day5text", U"Venerdì"},
        {4, "day6text", U"Sabato"},
        {4, "day7text", U"Domenica"},
        {4, "coffee1", U"Espresso"},
        {4, "coffee2", U"Americano"},
        {4, "coffee3", U"Moka"},
        {4, "coffee4", U"Macchiato"},
        {4, "coffee5", U"Cappuccino"},
        {4, "coffee6", U"Latte"},
        {4, "coffee7", U"Tè"},
        {4, "settingsLang", U"Lingua : ***"},
        {4, "levelGenericText", U"Livello {0}"},
        {4, "wordsGenericText", U"{0} Parole, {1} Lettere"},
        {4, "supriseLevelGenericText", U"Livello Bonus"},
        {4, "panelCoffeeText", U"Divino!#Eccellente!#Succulento!#Delicato!#Squisito!#Piacevole!#Delizioso!#Gustoso!#Prelibato!#Ottimo!#Goloso!#Saporito!#Ghiotto!#Raffinato! #Leggero!#Dolce!#Fragrante!"},
        {4, "panelFinishedText", U"{0} completato"},
        {4, "panelCluesText", U"Ecco vostra ricompensa!"},
        {4, "ratePanelTitleText", U"Ti piace Velmora Cup?"},
        {4, "rateBisPanelContentText", U"Valuta il gioco e otterrai 5 suggerimenti extra!"},
        {5, "LangLabel", U"Svenska"},
        {5, "day1text", U"Måndag"},
        {5, "day2text", U"Tisdag"},
        {5, "day3text", U"Onsdag"},
        {5, "day4text", U"Torsdag"},
        {5, "day5text", U"Fredag"},
        {5, "day6text", U"Lördag"},
        {5, "day7text", U"Söndag"},
        {5, "coffee1", U"Espresso"},
        {5, "coffee2", U"Americano"},
        {5, "coffee3", U"Mocca"},
        {5, "coffee4", U"Macchiato"},
        {5, "coffee5", U"Cappuccino"},
        {5, "coffee6", U"Latte"},
        {5, "coffee7", U"Te"},
        {5, "settingsLang", U"Språk : ***"},
        {5, "levelGenericText", U"Nivå {0}"},
        {5, "wordsGenericText", U"{0} Ord, {1} Bokstäver"},
        {5, "supriseLevelGenericText", U"Överraskningsnivå"},
        {5, "panelCoffeeText", U"Utsökt!#Gudomligt!#Saftigt!#Välsmakande!#Mums!#Trevligt!#Ljuvligt!#Smakrik!#Underbart!#Starkt!#Härligt!#Läckert!#Behaglig!#Smakfull!#Fylligt!#Enastående!#Frestande!"},
        {5, "panelFinishedText", U"{0} avklarad"},
        {5, "panelCluesText", U"Här är din belöning!"},
        {5, "ratePanelTitleText", U"Tycker du om Velmora Cup?"},
        {5, "rateBisPanelContentText", U"Hjälp oss och betygsätt spelet för att få 5 extra ledtrådar!"},
        {6, "LangLabel", U"Português"},
        {6, "day1text", U"Segunda-feira"},
        {6, "day2text", U"Terça-feira"},
        {6, "day3text", U"Quarta-feira"},
        {6, "day4text", U"Quinta-feira"},
        {6, "day5text", U"Sexta-feira"},
        {6, "day6text", U"Sábado"},
        {6, "day7text", U"Domingo"},
        {6, "coffee1", U"Expresso"},
        {6, "coffee2", U"Americano"},
        {6, "coffee3", U"Mocha"},
        {6, "coffee4", U"Macchiato"},
        {6, "coffee5", U"Cappuccino"},
        {6, "coffee6", U"Latte"},
        {6, "coffee7", U"Chá"},
        {6, "settingsLang", U"Idioma : ***"},
        {6, "levelGenericText", U"Nível {0}"},
        {6, "wordsGenericText", U"{0} Palavras, {1} Letras"},
        {6, "supriseLevelGenericText", U"Nível Surpresa"},
        {6, "panelCoffeeText", U"Delicioso!#Excelente!#Suculento!#Suave!#Requintado!#Prazeroso!#Agradável!#Saboroso!#Sublime!#Maravilhoso!#Forte!#Doce!#Salgado!#Tentador! #Divino!#Gostoso!#Cheiroso!"},
        {6, "panelFinishedText", U"{0} completo"},
        {6, "panelCluesText", U"Aqui está a sua recompensa!"},
        {6, "ratePanelTitleText", U"Gostou do Velmora Cup?"},
        {6, "rateBisPanelContentText", U"Avalie o jogo para nos ajudar e ganhe 5 dicas!"},
        {7, "LangLabel", U"Pусский"},
        {7, "day1text", U"Понедельник"},
        {7, "day2text", U"Вторник"},
        {7, "day3text", U"Среда"},
        {7, "day4text", U"Четверг"},
        {7, "day5text", U"Пятница"},
        {7, "day6text", U"Суббота"},
        {7, "day7text", U"Воскресенье"},
        {7, "coffee1", U"Эспрессо"},
        {7, "coffee2", U"Американо"},
        {7, "coffee3", U"Mокко"},
        {7, "coffee4", U"Маккиато"},
        {7, "coffee5", U"Капучино"},
        {7, "coffee6", U"Латте"},
        {7, "coffee7", U"Чай"},
        {7, "settingsLang", U"Язык : ***"},
        {7, "levelGenericText", U"Уровень {0}"},
        {7, "wordsGenericText", U"{0} Слова, {1} Буквы"},
        {7, "supriseLevelGenericText", U"Уровень Сюрприз"},
        {7, "panelCoffeeText", U"Поздравляем!#Браво!#Браво!#Отлично!#Так держать!#Супер!#Здорово!#Ловко!#Превосходно!#Грандиозно!#Великолепно!#Фантастика!#Гениально!#Круто!#Впечатляет!#Невероятно!#Замечательно!"},
        {7, "panelFinishedText", U"{0} пройден"},
        {7, "panelCluesText", U"Вот ваша награда!"},
        {7, "ratePanelTitleText", U"Вам нравится Velmora Cup?"},
        {7, "rateBisPanelContentText", U"Оцените игру, чтобы поддержать нас, и получите 5 дополнительных подсказок!"},
        {8, "LangLabel", U"Nederlands"},
        {8, "day1text", U"Maandag"},
        {8, "day2text", U"Dinsdag"},
        {8, "day3text", U"Woensdag"},
        {8, "day4text", U"Donderdag"},
        {8, "day5text", U"Vrijdag"},
        {8, "day6text", U"Zaterdag"},
        {8, "day7text", U"Zondag"},
        {8, "coffee1", U"Espresso"},
        {8, "coffee2", U"Americano"},
        {8, "coffee3", U"Mokka"},
        {8, "coffee4", U"Macchiato"},
        {8, "coffee5", U"Cappuccino"},
        {8, "coffee6", U"Latte"},
        {8, "coffee7", U"Thee"},
        {8, "settingsLang", U"Taal : ***"},
        {8, "levelGenericText", U"Level {0}"},
        {8, "wordsGenericText", U"{0} Woorden, {1} Letters"},
        {8, "supriseLevelGenericText", U"Verrassingsniveau"},
        {8, "panelCoffeeText", U"Smakelijk!#Heerlijk!#Heel goed!#Schitterend!#Ga zo door!#Overheerlijk!#Lekker!#Geweldig!#Perfect!#Fantastisch!#Sterk!#Gefeliciteerd!#Goed gedaan!#Fijn!#Super!#Uitstekend!#Sensationeel!"},
        {8, "panelFinishedText", U"{0} voltooid"},
        {8, "panelCluesText", U"Hier is je beloning!"},
        {8, "ratePanelTitleText", U"Vind je Velmora Cup leuk?"},
        {8, "rateBisPanelContentText", U"Steun ons door het spel te beoordelen en ontvang 5 hints!"},
        {9, "LangLabel", U"Norsk"},
        {9, "day1text", U"Mandag"},
        {9, "day2text", U"Tirsdag"},
        {9, "day3text", U"Onsdag"},
        {9, "day4text", U"Torsdag"},
        {9, "day5text", U"Fredag"},
        {9, "day6text", U"Lørdag"},
        {9, "day7text", U"Søndag"},
        {9, "coffee1", U"Espresso"},
        {9, "coffee2", U"Americano"},
        {9, "coffee3", U"Mocha"},
        {9, "coffee4", U"Macchiato"},
        {9, "coffee5", U"Cappuccino"},
        {9, "coffee6", U"Latte"},
        {9, "coffee7", U"Te"},
        {9, "settingsLang", U"Språk : ***"},
        {9, "levelGenericText", U"Nivå {0}"},
        {9, "wordsGenericText", U"{0} Ord, {1} Bokstaver"},
        {9, "supriseLevelGenericText", U"Overraskelsesnivå"},
        {9, "panelCoffeeText", U"Nydelig!#Spennende!#Veldig bra!#Perfekt!#Utrolig!#Storslått!#Knusende!#Smakfull! #Fantastisk!#Utmerket!#Sterkt!#Gratulerer!#Enestående!#Bra!#Supert!#Strålende!#Herlig!"},
        {9, "panelFinishedText", U"{0} fullført"},
        {9, "panelCluesText", U"Her er din belønning!"},
        {9, "ratePanelTitleText", U"Liker du\nVelmora Cup?"},
        {9, "rateBisPanelContentText", U"Vennligst støtte oss ved å evaluere spillet og motta 5 ekstra ledetråder!"},
    };
    // Decodes the stored UTF-8 before comparing. A mismatch does not stop the loop, so one run
    // lists every differing cell with its language and key.
    for (const Cell& c : cells) EXPECT_EQ(Utils::CodePoints(Text(c.lang, c.key)), c.text) << Name(c.lang) << " " << c.key;
}

// Pins details that are hard to see when reading the files: mixed alphabets, blanks at the end,
// repeated pieces and line breaks. Tidying one of them in a language file fails here even if the
// text looks the same on screen.
TEST(TextDataTest, StoredDetailsOfTheTexts) {
    // Latin capitals at the start of four Russian words, the rest Cyrillic.
    for (const char* key : {"LangLabel", "coffee3", "settingsTitle", "settingsContact"}) {
        const std::u32string word = Utils::CodePoints(Text(kRussian, key));
        // Stops before word[0] is read from an empty text.
        ASSERT_FALSE(word.empty());
        EXPECT_LT(word[0], U'\u0080') << key;
        // Starts at 1 because the first letter was just shown to be below U+0080. Every further
        // letter has to lie in the Cyrillic block, so a second Latin lookalike, or a blank, would
        // fail.
        for (std::size_t i = 1; i < word.size(); ++i) EXPECT_TRUE(word[i] >= U'\u0400' && word[i] <= U'\u04FF') << key;
    }
    EXPECT_EQ(Utils::CodePoints(Text(kRussian, "LangLabel"))[0], U'P');
    EXPECT_EQ(Utils::CodePoints(Text(kRussian, "coffee3"))[0], U'M');
    // The escapes make the Latin first letter visible in the source; written out, H and K look the
    // same as their Cyrillic counterparts.
    EXPECT_EQ(Utils::CodePoints(Text(kRussian, "settingsTitle")), U"H\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438");
    EXPECT_EQ(Utils::CodePoints(Text(kRussian, "settingsContact")), U"K\u043e\u043d\u0442\u0430\u043a\u0442");

    // Trailing blanks: three texts and three praise pieces, no others.
    std::set<std::string> trailing;
    // Splitting at '#' serves both kinds of text: one without the marker yields itself as a single
    // piece, and the praise text yields its parts. A blank before a '#', as in "Raffinato!
    // #Leggero!", is therefore found just like one at the end of a text.
    for (int lang = 0; lang < kLanguages; ++lang)
        for (std::size_t k = 0; k < InterfaceTexts::kKeyCount; ++k)
            for (const std::string& piece : Split(Table(lang)[k], '#'))
                if (!piece.empty() && piece.back() == ' ') trailing.insert(Name(lang) + " " + piece);
    // Compared as a whole set, so a blank that disappears fails as well as a new one. The first
    // three entries are complete texts, the last three are praise pieces, and each begins with its
    // language code.
    const std::set<std::string> expectedTrailing = {
        "de Du spielst gerade in: ", "fr Félicitations ! ",
        "es ¡Ayúdanos valorando el juego y conseguirá 5 pistas extra! ", "it Raffinato! ", "pt Tentador! ",
        "no Smakfull! "};
    EXPECT_EQ(trailing, expectedTrailing);

    // Repeated praise.
    const std::vector<std::string> russian = Split(Text(kRussian, "panelCoffeeText"), '#');
    EXPECT_EQ(russian.at(1), "Браво!");
    EXPECT_EQ(russian.at(2), "Браво!");
    // Here the equal pieces stand apart, at index 4 and at index 16, the last of the 17.
    const std::vector<std::string> german = Split(Text(kGerman, "panelCoffeeText"), '#');
    EXPECT_EQ(german.at(4), "Vorzüglich!");
    EXPECT_EQ(german.at(16), "Vorzüglich!");

    // Only the English and Norwegian rate titles break, before the product name.
    for (int lang = 0; lang < kLanguages; ++lang) {
        const std::string& title = Text(lang, "ratePanelTitleText");
        const bool breaks = lang == kEnglish || lang == kNorwegian;
        // Requires exactly one break in the two named languages and none elsewhere, so a
        // translation that gains a break fails too.
        EXPECT_EQ(Count(title, "\n"), breaks ? 1u : 0u) << Name(lang);
        if (breaks) {
            // 11 is the length of "Velmora Cup". In "Enjoying\nVelmora Cup ?" the break is at
            // index 8, so the piece compared starts at 9, and the blank and question mark after it
            // are left out.
            EXPECT_EQ(title.substr(title.find('\n') + 1, 11), "Velmora Cup") << Name(lang);
        }
    }

    // The texts from here on are compared exactly as stored, including spacing and spelling.
    // Several of their keys are quoted above for English only, so for the other languages this is
    // where their wording is fixed.
    EXPECT_EQ(Text(kEnglish, "howtoplaytxt1"), "How to Play ?");
    EXPECT_EQ(Text(kRussian, "howtoplaytxt1"), "Как играть ?");
    EXPECT_EQ(Text(kEnglish, "langTitle2"), "You are currently playing in :");
    EXPECT_EQ(Text(kSpanish, "supriseLevelGenericText"), "Sorpresa Nivel");
    EXPECT_EQ(Text(kNorwegian, "settingsTitle"), "Instillinger");
    EXPECT_EQ(Text(kItalian, "buttonRateGreenText"), "Si");
    EXPECT_EQ(Text(kItalian, "buttonRateBisGreenText"), "Si");
    // In "{0} Слова" the placeholder takes indexes 0 to 2 and the blank index 3, so index 4 is the
    // first letter. A Latin C there would look the same but fail.
    EXPECT_EQ(Utils::CodePoints(Text(kRussian, "wordsGenericText")).at(4), U'\u0421');  // Cyrillic capital Es
    EXPECT_EQ(Text(kGerman, "langTitle2"), "Du spielst gerade in: ");
    EXPECT_EQ(Text(kFrench, "goVelmoraPanelTitleText"), "Félicitations ! ");
    EXPECT_EQ(Text(kRussian, "settingsTitle"), "Hастройки");
    EXPECT_EQ(Text(kRussian, "settingsContact"), "Kонтакт");
}

// Checks both directions for every text: a marker must be present where its key needs it and
// absent everywhere else. A stray one could otherwise be shown to the player or be taken for a
// separator or placeholder.
TEST(TextDataTest, MarkersStandOnlyWhereCodeExpectsThem) {
    for (int lang = 0; lang < kLanguages; ++lang) {
        for (std::size_t k = 0; k < InterfaceTexts::kKeyCount; ++k) {
            const std::string key(InterfaceTexts::labelKeys[k]);
            const std::string& text = Table(lang)[k];
            // Adds the language and key to any failure inside this pass of the loop, so the checks
            // below need no message of their own.
            SCOPED_TRACE(Name(lang) + " " + key);
            EXPECT_FALSE(text.empty());
            // Compares two truth values, so it fails both when the praise text lacks '#' and when
            // another text contains one.
            EXPECT_EQ(Count(text, "#") > 0, key == "panelCoffeeText");
            EXPECT_EQ(Count(text, "***"), key == "settingsLang" ? 1u : 0u);
            // Together with the line above this allows one run of exactly three stars. A fourth
            // star would still count as one "***" but give 4 here.
            EXPECT_EQ(Count(text, "*"), key == "settingsLang" ? 3u : 0u);
            // The three keys whose text takes a first value; wordsGenericText is the one that
            // takes a second value as well.
            const bool zero = key == "levelGenericText" || key == "wordsGenericText" || key == "panelFinishedText";
            EXPECT_EQ(Count(text, "{0}"), zero ? 1u : 0u);
            EXPECT_EQ(Count(text, "{1}"), key == "wordsGenericText" ? 1u : 0u);
            // Every opening brace must belong to {0} or {1}. "{0} Words, {1} Letters" gives 2 = 1
            // + 1, while an added "{2}" would give 3 against 2.
            EXPECT_EQ(Count(text, "{"), Count(text, "{0}") + Count(text, "{1}"));
        }
        // All languages must offer the same number of praise pieces, so an index valid in one is
        // valid in the others. The loop below rejects empty pieces, which a doubled '#' or one at
        // either end would create without necessarily changing the count.
        const std::vector<std::string> praise = Split(Text(lang, "panelCoffeeText"), '#');
        EXPECT_EQ(praise.size(), 17u) << Name(lang);
        for (const std::string& piece : praise) EXPECT_FALSE(piece.empty()) << Name(lang);
    }
}

// The two panels keep their button texts under separate keys, so nothing in the data ties them
// together. An edit to one button has to be made to its twin, or this fails for that language.
TEST(TextDataTest, TheTwoRatePanelsAgreeAndTheOfferNamesFiveHints) {
    for (int lang = 0; lang < kLanguages; ++lang) {
        SCOPED_TRACE(Name(lang));
        EXPECT_EQ(Text(lang, "buttonRateGreenText"), Text(lang, "buttonRateBisGreenText"));
        EXPECT_EQ(Text(lang, "buttonRateGreyText"), Text(lang, "buttonRateBisGreyText"));
        EXPECT_NE(Text(lang, "buttonRateGreenText"), Text(lang, "buttonRateGreyText"));
        // Searches for the digit, so a translation that writes the number out as a word fails.
        EXPECT_NE(Text(lang, "rateBisPanelContentText").find('5'), std::string::npos);
        // The name must appear unbroken and in Latin letters in every language, Russian included.
        // A line break is accepted before it but not inside it.
        EXPECT_NE(Text(lang, "ratePanelTitleText").find("Velmora Cup"), std::string::npos);
    }
}

TEST(TextDataTest, WrittenTextsKeepTheEnglishShape) {
    // Texts written for the other languages: the English line breaks, the store's name, and
    // an end-of-game text that names the other game.
    const char* written[] = {"settingsTitle", "settingsRate", "settingsContact", "settingsRestore", "langTitle",
                             "langTitle2", "howtoplaytxt1", "howtoplaytxt2", "ratePanelContentText",
                             "buttonRateGreenText", "buttonRateGreyText", "rateBisPanelTitleText",
                             "buttonRateBisGreenText", "buttonRateBisGreyText", "goVelmoraPanelTitleText",
                             "goVelmoraPanelContentText", "buttonGoVelmoraOrangeText", "pleaseWait", "weHaveWords"};
    for (int lang = 0; lang < kLanguages; ++lang) {
        for (const char* key : written) {
            SCOPED_TRACE(Name(lang) + " " + key);
            const std::vector<std::string> lines = Split(Text(lang, key), '\n');
            const std::vector<std::string> english = Split(Text(kEnglish, key), '\n');
            // The line counts must match before the loop below indexes both lists with the same i.
            ASSERT_EQ(lines.size(), english.size());
            // Compares only whether lines are blank, not their length. "Find all words using all
            // the letters\n\nYour turn to play!" gives three lines with the middle one empty, and
            // a translation must have its gap in the same place.
            for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].empty(), english[i].empty()) << i;
            // Holds for English trivially. For the other languages it demands one mention in the
            // end-of-game text and none in texts where English has none.
            EXPECT_EQ(Count(Text(lang, key), "Velmora"), Count(Text(kEnglish, key), "Velmora"));
        }
        const std::string& end = Text(lang, "goVelmoraPanelContentText");
        EXPECT_NE(end.find("Velmora"), std::string::npos) << Name(lang);
        // The shorter name is contained in the longer one, so finding "Velmora" alone does not
        // show which game is meant. This line rules out the longer name.
        EXPECT_EQ(end.find("Velmora Cup"), std::string::npos) << Name(lang);
        EXPECT_NE(Text(lang, "ratePanelContentText").find("App Store"), std::string::npos) << Name(lang);
        // Placed after the checks that apply to English too; the comparison below would set
        // English against itself and fail.
        if (lang == kEnglish) continue;
        // Covers six keys whose translations must differ from English. Equality is not an error
        // for every key: levelGenericText is "Level {0}" in German and Dutch as well.
        for (const char* key : {"settingsRate", "howtoplaytxt2", "ratePanelContentText", "rateBisPanelTitleText",
                                "goVelmoraPanelContentText", "buttonGoVelmoraOrangeText"})
            EXPECT_NE(Text(lang, key), Text(kEnglish, key)) << Name(lang) << " " << key << " left in English";
    }
}

// Ties each numeric index to its per-language function and to the language's own name, so swapping
// two entries in the lookup is noticed even if both tables are complete.
TEST(TextDataTest, EachLanguageIndexHasItsOwnTable) {
    // Listed in index order, like the builders below. Both arrays are read with the loop's index,
    // so they must have an entry for every language before the language count is raised.
    const char* names[] = {"Deutsch", "English", "Español", "Français", "Italiano",
                           "Svenska", "Português", "Pусский", "Nederlands", "Norsk"};
    using Builder = const std::vector<std::string>& (*)();
    const Builder builders[] = {
        &LocalizationManager::GetArrayLocalizationAL, &LocalizationManager::GetArrayLocalizationEN,
        &LocalizationManager::GetArrayLocalizationES, &LocalizationManager::GetArrayLocalizationFR,
        &LocalizationManager::GetArrayLocalizationIT, &LocalizationManager::GetArrayLocalizationSW,
        &LocalizationManager::GetArrayLocalizationPO, &LocalizationManager::GetArrayLocalizationRU,
        &LocalizationManager::GetArrayLocalizationNL, &LocalizationManager::GetArrayLocalizationNO};
    for (int lang = 0; lang < kLanguages; ++lang) {
        // Compares addresses, not contents: the lookup by index and the named function must return
        // the very same vector, not an equal copy.
        EXPECT_EQ(&Table(lang), &builders[lang]()) << lang;
        EXPECT_EQ(Table(lang).at(0), names[lang]);
    }
    // Indexes on both sides of the valid range 0 to 9, with 10 just past the end and -1 just
    // before the start, must give the English table itself. An unknown language setting therefore
    // yields readable text instead of an out-of-range access.
    for (int other : {10, -1, 99, -100}) EXPECT_EQ(&Table(other), &Table(kEnglish)) << other;
}

}  // namespace
