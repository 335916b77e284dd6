/*
 * Turns command-line text into optional settings and then into replacement services. Each reader
 * checks its text and writes its result only on success, so a refused value leaves the option as
 * it was. The command line must be parsed after AddTo and before ApplyTo, since ApplyTo acts only
 * on options that hold a value by then.
 */
#include "app/RunOptions.h"

#include <filesystem>
#include <regex>
#include <stdexcept>

#include "engine/sdl/CommandLine.h"
#include "engine/services/EnvLocaleSource.h"
#include "engine/services/FixedDateSource.h"
#include "engine/services/FixedLocaleSource.h"
#include "engine/services/MersenneRandomSource.h"
#include "engine/services/OutputFile.h"

std::string RunOptions::ReadSeed(const std::string& text, std::uint32_t& out) {
    // Ten digits at most keep std::stoull from overflowing, and the pattern rules out signs and
    // blanks, which it would accept.
    static const std::regex kDigits("[0-9]{1,10}");
    const std::string why = "needs a whole number from 0 to 4294967295, not \"" + text + "\"";
    if (!std::regex_match(text, kDigits)) return why;
    const unsigned long long value = std::stoull(text);
    // Ten digits can still exceed 32 bits: 4294967295 passes, 4294967296 is refused. After this
    // the cast loses nothing.
    if (value > 0xFFFFFFFFull) return why;
    out = static_cast<std::uint32_t>(value);
    return "";
}

std::string RunOptions::ReadDate(const std::string& text, engine::LocalDate& out) {
    static const std::regex kDate("([0-9]{4})-([0-9]{2})-([0-9]{2})");
    std::smatch m;
    const std::string why = "needs a calendar date as YYYY-MM-DD, not \"" + text + "\"";
    if (!std::regex_match(text, m, kDate)) return why;
    const int year = std::stoi(m[1]);
    // The pattern lets "0000" through, so year zero is refused here.
    if (year < 1) return why;
    try {
        out = engine::FixedDateSource::MakeDate(year, std::stoi(m[2]), std::stoi(m[3]));
    } catch (const std::invalid_argument&) {
        // The pattern checks only digits and dashes; a day the calendar lacks, such as 2023-02-30,
        // surfaces as this exception and becomes an ordinary refusal.
        return why;
    }
    return "";
}

std::string RunOptions::ReadLanguage(const std::string& text, engine::LocaleInfo& out) {
    // A language code, with a country after '-' or '_' when wanted: sv, pt-BR, nb_NO.
    static const std::regex kCode("[A-Za-z]{2,8}([-_][A-Za-z0-9]{2,3})?");
    const std::string why = "needs a language code such as sv, pt-BR or nb, not \"" + text + "\"";
    if (!std::regex_match(text, kCode)) return why;
    std::optional<engine::LocaleInfo> parsed = engine::EnvLocaleSource::Parse(text);
    // Text that fits the pattern can still be refused by the parser.
    if (!parsed) return why;
    out = *parsed;
    return "";
}

std::string RunOptions::ReadStateFile(const std::string& text) {
    if (text.empty()) return "needs a file name";
    if (std::string why = engine::OutputFile::Refusal(text); !why.empty()) return why;
    const std::filesystem::path path = engine::OutputFile::Target(text);
    std::error_code ec;
    // A bare name such as "state.json" has no parent path, so the current folder is checked
    // instead.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The error_code overload returns false on a file system error instead of throwing, so that
    // too ends as a refusal.
    if (!std::filesystem::is_directory(folder, ec)) return "names a file in a folder that does not exist: \"" + text + "\"";
    return "";
}

// The callbacks capture `this`, so this object must stay alive and in place for as long as the
// command line may call them.
void RunOptions::AddTo(engine::CommandLine& line) {
    line.AddValue("--seed", "N", "start the random source from N (repeatable runs)",
                  [this](const std::string& v) -> std::string {
                      std::uint32_t n = 0;
                      std::string why = ReadSeed(v, n);
                      // The option is assigned only after the reader accepts the text, so an
                      // option that was not given or was refused stays distinct from a seed of 0.
                      if (why.empty()) seed = n;
                      return why;
                  });
    line.AddValue("--date", "YYYY-MM-DD", "read this day as today",
                  [this](const std::string& v) -> std::string {
                      engine::LocalDate d;
                      std::string why = ReadDate(v, d);
                      if (why.empty()) date = d;
                      return why;
                  });
    line.AddValue("--lang", "CODE", "read CODE as the system language (sv, pt-BR, nb); else the environment's",
                  [this](const std::string& v) -> std::string {
                      engine::LocaleInfo l;
                      std::string why = ReadLanguage(v, l);
                      if (why.empty()) language = l;
                      return why;
                  });
    line.AddValue("--state-out", "FILE", "at exit, write what the player sees to FILE as JSON",
                  [this](const std::string& v) -> std::string {
                      std::string why = ReadStateFile(v);
                      if (why.empty()) stateOut = v;
                      return why;
                  });
}

// Call this before the game draws numbers or reads the date or locale, as earlier reads would have
// used the previous services. Each call with a seed starts a fresh sequence from it. `stateOut`
// replaces no service and is left alone here.
void RunOptions::ApplyTo(engine::Services& services) const {
    if (seed) services.random = std::make_unique<engine::MersenneRandomSource>(*seed);
    if (date) services.date = std::make_unique<engine::FixedDateSource>(*date);
    if (language) services.locale = std::make_unique<engine::FixedLocaleSource>(*language);
}
