#pragma once
// The secret key of the encrypted store, kept in a small file readable by the user only.

#include "engine/prefs/PrefsCipher.h"

#include <filesystem>
#include <string>

namespace engine {

class PrefsKeyFile {
public:
    enum class State { Loaded, Missing, Damaged, Unreadable };
    struct ReadResult {
        State state = State::Missing;
        PrefsCipher::Secret secret{};
        std::string detail;  // why it could not be used, for the notice
    };

    static ReadResult Read(const std::filesystem::path& path);
    // Replaces the file in one step (write aside, sync, rename), mode 0600. False and `error` on failure.
    static bool Write(const std::filesystem::path& path, const PrefsCipher::Secret& secret, std::string& error);
};

}  // namespace engine
