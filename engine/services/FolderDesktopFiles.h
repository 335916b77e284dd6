#pragma once
// Text files in one folder (the user's desktop folder in a run), named by plain file name only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

class FolderDesktopFiles : public DesktopFiles {
public:
    using GetEnv = std::function<const char*(const char*)>;

    explicit FolderDesktopFiles(std::filesystem::path folder);

    // Lines split at LF, CR or CR LF; a byte-order mark selects UTF-16 or UTF-32 (passed on as
    // UTF-8) and is dropped. None when the name is refused or the file cannot be read.
    std::optional<std::vector<std::string>> ReadLines(const std::string& fileName) override;
    // Creates or empties the file and writes each line with a line feed, as UTF-8 without a mark.
    bool WriteLines(const std::string& fileName, const std::vector<std::string>& lines) override;
    std::unique_ptr<TextLineWriter> OpenForWriting(const std::string& fileName) override;

    const std::filesystem::path& folder() const { return folder_; }

    // A name with no folder part: not empty, no '/' or '\', not "." or "..", no control characters.
    static bool IsPlainFileName(std::string_view name);
    // The user's desktop folder: XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop.
    // `getEnv` stands in for the environment (tests); empty uses std::getenv.
    static std::filesystem::path UserDesktopFolder(const GetEnv& getEnv = {});
    // The text after the byte-order mark, as UTF-8.
    static std::string DecodeText(std::string_view bytes);
    static std::vector<std::string> SplitLines(std::string_view text);

private:
    std::optional<std::filesystem::path> PathOf(const std::string& fileName) const;
    std::filesystem::path folder_;
};

}  // namespace engine
