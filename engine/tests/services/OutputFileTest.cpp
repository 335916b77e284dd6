// Output files that change while their content is made: a name that has come to stand for a
// pipe or a device by the time the file is put in place is refused and left as it is.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "engine/headless/TempFolder.h"
#include "engine/services/OutputFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

TEST(OutputFile, ANameThatBecomesAPipeMeanwhileIsRefusedAndKept) {
    TempFolder root;
    struct Case {
        const char* name;
        const char* link;  // the name given, a link to `name`; "" for `name` itself
    };
    for (const Case& c : {Case{"state.json", ""}, Case{"target.json", "link.json"}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = root / c.name;
        std::ofstream(file) << "an earlier run's\n";
        if (*c.link) fs::create_symlink(c.name, root / c.link);
        const fs::path given = *c.link ? root / c.link : file;
        EXPECT_THROW(OutputFile::Write(given,
                                       [&](const fs::path& temporary) {
                                           std::ofstream(temporary) << "{}\n";
                                           fs::remove(file);
                                           ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                                       }),
                     OutputFile::Refused);
        EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::fifo);
        if (*c.link) EXPECT_TRUE(fs::is_symlink(root / c.link));
    }
    // No temporary file is left behind.
    EXPECT_THAT(Names(root.path()), ::testing::UnorderedElementsAre("state.json", "target.json", "link.json"));
}

}  // namespace
}  // namespace engine
