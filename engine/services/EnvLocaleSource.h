#pragma once
// The system locale from the environment (LC_ALL, then LC_MESSAGES, then LANG), as the
// language and country codes of a POSIX locale name such as "fr_CA.UTF-8".

#include <functional>
#include <optional>
#include <string_view>

#include "engine/services/Services.h"

namespace engine {

class EnvLocaleSource final : public LocaleSource {
public:
    using GetEnv = std::function<const char*(const char*)>;
    // `getEnv` stands in for the process environment (tests); empty uses std::getenv.
    explicit EnvLocaleSource(GetEnv getEnv = {});

    // The first of LC_ALL, LC_MESSAGES, LANG that is set and not empty decides.
    std::optional<LocaleInfo> SystemLocale() override;

    // "fr_CA.UTF-8" → fr, CA; "de" → de, ""; "C", "POSIX", empty or malformed → none.
    // The language comes back in lower case and the country in upper case.
    static std::optional<LocaleInfo> Parse(std::string_view name);

private:
    GetEnv getEnv_;
};

}  // namespace engine
