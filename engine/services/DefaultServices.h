#pragma once
// Ready-made sets of services: the real ones for a run, fixed and recording ones for tests.
// Both leave the preference stores empty (the backend opens them) and devLog null.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/Services.h"

namespace engine {

// Clock-seeded random, the local date, the locale of the environment, xdg-open for addresses,
// the local analytics client and the user's desktop folder.
Services MakeDefaultServices(std::string version);

struct TestServicesOptions {
    std::uint32_t seed = 12345;
    LocalDate date{2024, 1, 1, 1};  // a Monday
    std::optional<LocaleInfo> locale = LocaleInfo{"en", "US"};
    std::string version = "test";
};

// Seeded random, FixedDateSource, FixedLocaleSource, EngineAppServices, RecordingUrlOpener,
// LocalAppEvents and TempDesktopFiles.
Services MakeTestServices(const TestServicesOptions& options = {});

}  // namespace engine
