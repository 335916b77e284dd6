// The key file of the encrypted store: any bytes in its place are read as a key, a damaged key
// or no key of this game, and a key read back is the key written.

#include <cstring>

#include "engine/prefs/PrefsKeyFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const auto path = fuzz::Scratch() / "prefs.key";
    fuzz::WriteFile(path, data, size);
    const engine::PrefsKeyFile::ReadResult read = engine::PrefsKeyFile::Read(path);
    using State = engine::PrefsKeyFile::State;
    if (size == 0 && !(read.state == State::Damaged && read.empty)) fuzz::Broken("an empty file is not told as empty");
    if (read.state == State::Loaded) {
        std::string error;
        const auto again = fuzz::Scratch() / "again.key";
        if (!engine::PrefsKeyFile::Write(again, read.secret, error)) fuzz::Broken("a key read cannot be written");
        const auto back = engine::PrefsKeyFile::Read(again);
        if (back.state != State::Loaded || back.secret != read.secret) fuzz::Broken("a key does not read back");
        std::filesystem::remove(again);
    }
    return 0;
}
