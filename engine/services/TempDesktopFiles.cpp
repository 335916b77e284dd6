/*
 * Makes a uniquely named folder for the base class and deletes it with its contents on
 * destruction.
 */
#include "engine/services/TempDesktopFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace engine {

std::filesystem::path TempDesktopFiles::MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six trailing X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("could not make a temporary folder " + pattern + ": " + std::strerror(errno));
    return pattern;
}

TempDesktopFiles::TempDesktopFiles() : FolderDesktopFiles(MakeTempFolder("velmora-desktop-")) {}

TempDesktopFiles::~TempDesktopFiles() {
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing in the destructor.
    std::filesystem::remove_all(folder(), ec);
}

}  // namespace engine
