// Where the saved state lives: option, then environment, then the XDG default.

#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Sources = engine::DataDirectory::Sources;

struct DirCase {
    const char* name;
    // The cases fill this in the order option, environment value, XDG data home, home. nullopt
    // means unset, which is a different input from set but empty.
    Sources sources;
    const char* expected;
};

// ctest lists the case by its name, not by its bytes.
void PrintTo(const DirCase& c, std::ostream* os) { *os << c.name; }

class DataDirectoryCases : public ::testing::TestWithParam<DirCase> {};

TEST_P(DataDirectoryCases, Resolves) {
    EXPECT_EQ(engine::DataDirectory::Resolve(GetParam().sources).string(), GetParam().expected);
}

// Option and environment paths are used as they stand, while XDG and home gain a suffix: /xdg
// gives /xdg/velmora-cup. A relative path is kept for the option but skipped for XDG, and with no
// usable source the result is an empty path.
INSTANTIATE_TEST_SUITE_P(
    Precedence, DataDirectoryCases,
    ::testing::Values(
        DirCase{"OptionFirst", {"/opt/d", "/env/d", "/xdg", "/home/u"}, "/opt/d"},
        DirCase{"RelativeOptionKept", {"saves", "/env/d", "/xdg", "/home/u"}, "saves"},
        DirCase{"EnvironmentNext", {std::nullopt, "/env/d", "/xdg", "/home/u"}, "/env/d"},
        DirCase{"EmptyOptionIgnored", {"", "/env/d", "/xdg", "/home/u"}, "/env/d"},
        DirCase{"XdgDataHome", {std::nullopt, std::nullopt, "/xdg", "/home/u"}, "/xdg/velmora-cup"},
        DirCase{"EmptyEnvironmentIgnored", {std::nullopt, "", "/xdg", "/home/u"}, "/xdg/velmora-cup"},
        DirCase{"RelativeXdgIgnored", {std::nullopt, std::nullopt, "rel/xdg", "/home/u"},
                "/home/u/.local/share/velmora-cup"},
        DirCase{"HomeDefault", {std::nullopt, std::nullopt, std::nullopt, "/home/u"},
                "/home/u/.local/share/velmora-cup"},
        DirCase{"Nothing", {std::nullopt, std::nullopt, "", ""}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirectory, ReadsTheEnvironment) {
    const char* saved = std::getenv("VELMORA_DATA_DIR");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    ::setenv("VELMORA_DATA_DIR", "/tmp/velmora-env-dir", 1);
    EXPECT_EQ(engine::DataDirectory::Resolve(std::nullopt).string(), "/tmp/velmora-env-dir");
    EXPECT_EQ(engine::DataDirectory::Resolve(std::string("/given")).string(), "/given");
    // Unset and empty are different states, so a variable that was absent is removed again rather
    // than set to an empty string.
    if (saved)
        ::setenv("VELMORA_DATA_DIR", previous.c_str(), 1);
    else
        ::unsetenv("VELMORA_DATA_DIR");
}

}  // namespace
