#pragma once
// The options that make a run repeatable from outside: the random seed, the day the game reads
// as today, the system language, and the file that receives what the player sees at exit.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/Services.h"

namespace engine {
class CommandLine;
}

struct RunOptions {
    std::optional<std::uint32_t> seed;
    std::optional<engine::LocalDate> date;
    std::optional<engine::LocaleInfo> language;
    std::optional<std::string> stateOut;

    // Adds --seed, --date, --lang and --state-out; their values land here.
    void AddTo(engine::CommandLine& line);
    // Replaces the random, date and locale services the options name; the rest stay.
    void ApplyTo(engine::Services& services) const;

    // Each returns "" when the value is taken, else why not (said after the option's name).
    static std::string ReadSeed(const std::string& text, std::uint32_t& out);
    static std::string ReadDate(const std::string& text, engine::LocalDate& out);
    static std::string ReadLanguage(const std::string& text, engine::LocaleInfo& out);
    static std::string ReadStateFile(const std::string& text);
};
