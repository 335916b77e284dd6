/*
 * Picks one environment variable and cuts its value down to a language and a country code.
 * SystemLocale chooses the value and Parse, which keeps no state, does the rest.
 */
#include "engine/services/EnvLocaleSource.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

bool AllOf(std::string_view s, int (*pred)(int)) {
    // The unsigned char matters: the cctype functions are undefined for negative values other than
    // EOF.
    for (unsigned char c : s)
        if (!pred(c)) return false;
    return true;
}

std::string Cased(std::string_view s, bool upper) {
    std::string out(s);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    return out;
}

}  // namespace

EnvLocaleSource::EnvLocaleSource(GetEnv getEnv) : getEnv_(std::move(getEnv)) {}

std::optional<LocaleInfo> EnvLocaleSource::SystemLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv_ ? getEnv_(variable) : std::getenv(variable);
        // The first non-empty variable is final even if Parse rejects it: LC_ALL=C with LANG=fr_FR
        // gives no locale.
        if (value && *value) return Parse(value);
    }
    return std::nullopt;
}

std::optional<LocaleInfo> EnvLocaleSource::Parse(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    if (const auto at = name.find('@'); at != std::string_view::npos) name = name.substr(0, at);
    if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;

    std::string_view language = name;
    std::string_view country;
    // Splits at the first separator only, so "zh_Hant_TW" leaves "Hant_TW" as the country, which
    // is then dropped as too long.
    if (const auto sep = name.find_first_of("_-"); sep != std::string_view::npos) {
        language = name.substr(0, sep);
        country = name.substr(sep + 1);
    }
    if (language.size() < 2 || language.size() > 8 || !AllOf(language, std::isalpha)) return std::nullopt;
    // A territory we cannot read (a path, stray characters) is dropped rather than passed on.
    if (country.size() < 2 || country.size() > 3 || !AllOf(country, std::isalnum)) country = {};
    return LocaleInfo{Cased(language, false), Cased(country, true)};
}

}  // namespace engine
