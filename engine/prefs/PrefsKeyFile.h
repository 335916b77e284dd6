#pragma once
// The secret key of the encrypted store, kept in a small file readable by the user only.

#include "engine/prefs/PrefsCipher.h"

#include <filesystem>
#include <string>

namespace engine {

class PrefsKeyFile {
public:
    // NotAKey: a folder, or a file that does not start with a key file's header.
    enum class State { Loaded, Missing, Damaged, Unreadable, NotAKey };
    struct ReadResult {
        State state = State::Missing;
        PrefsCipher::Secret secret{};
        std::string detail;  // why it could not be used, for the notice
        bool empty = false;  // a 0-byte file (Damaged)
    };

    static ReadResult Read(const std::filesystem::path& path);
    // Replaces the file in one step (write aside, sync, rename), mode 0600. False and `error` on failure.
    static bool Write(const std::filesystem::path& path, const PrefsCipher::Secret& secret, std::string& error);
};

}  // namespace engine
