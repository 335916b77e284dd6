#include "engine/headless/TempFolder.h"

#include <fstream>

#include "engine/services/TempDesktopFiles.h"

namespace engine {

TempFolder::TempFolder(const std::string& prefix) : path_(TempDesktopFiles::MakeTempFolder(prefix)) {}

TempFolder::~TempFolder() {
    std::error_code ec;
    // A test may have taken its own rights away to play an unreadable disk.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& relative, const std::string& content) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace engine
