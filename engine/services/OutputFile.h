#pragma once
// A file the game writes whole for a reader outside it (the state file, a screenshot, the kept
// sprite sizes): written beside its name, flushed, then renamed over it, so that a reader finds
// the old file or the new one, never half of one. A symbolic link is followed instead: the file
// it names is written in place (made when it is not there yet) and the link stays. A folder, a
// device or another special file is never written.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace engine {

class OutputFile {
public:
    // The name is a folder, a device or another special file: nothing was written.
    class Refused : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // "" when `path` may receive a file (a regular file, nothing yet, or a link to either);
    // else why not, as "names a folder, not a file: \"PATH\"".
    static std::string Refusal(const std::filesystem::path& path);
    // Where a file written to `path` lands: the end of its chain of links, else `path`.
    static std::filesystem::path Target(const std::filesystem::path& path);

    // `fill` writes the whole content to the temporary file it is given (created empty with
    // `mode`, a new file's mode) and throws when it cannot. Throws Refused, or
    // std::runtime_error ("cannot write PATH: ...") when the file cannot be written; the
    // temporary file is removed either way.
    static void Write(const std::filesystem::path& path,
                      const std::function<void(const std::filesystem::path& temporary)>& fill, mode_t mode = 0644);
    static void Write(const std::filesystem::path& path, std::string_view text, mode_t mode = 0644);

    OutputFile() = delete;
};

}  // namespace engine
