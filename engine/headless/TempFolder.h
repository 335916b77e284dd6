#pragma once
// A fresh folder under the system temp directory for a test, removed with everything in it.

#include <filesystem>
#include <string>

namespace engine {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "velmora-test-");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes `content` to a file below the folder, making the folders on the way.
    void Write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

}  // namespace engine
