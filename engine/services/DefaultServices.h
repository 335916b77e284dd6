#pragma once
// Ready-made sets of services: the real ones for a run, fixed and recording ones for tests.
// Both leave the preference stores empty (the backend opens them) and devLog null.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/services/Services.h"

namespace engine {

// Clock-seeded random, the local date, the locale of the environment, xdg-open for addresses,
// the local analytics client and the user's desktop folder. The analytics client keeps its
// file in `dataFolder` (the run's saves folder); none when it is empty.
Services MakeDefaultServices(std::string version, const std::filesystem::path& dataFolder = {});

struct TestServicesOptions {
    std::uint32_t seed = 12345;
    LocalDate date{2024, 1, 1, 1};  // a Monday
    std::optional<LocaleInfo> locale = LocaleInfo{"en", "US"};
    std::string version = "test";
};

// Seeded random, FixedDateSource, FixedLocaleSource, EngineAppServices, RecordingUrlOpener,
// LocalAppEvents (writing no file) and TempDesktopFiles.
Services MakeTestServices(const TestServicesOptions& options = {});

}  // namespace engine
