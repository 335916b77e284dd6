/*
 * Chooses the folder for saved data in two steps: FromEnvironment collects the candidate values,
 * and Resolve picks the first usable one. The choosing step reads nothing but its argument, so it
 * can be run on hand-filled sources. No folder is created here.
 */
#include "engine/prefs/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied at once, as later changes to the environment may invalidate getenv's pointer.
    return std::string(value);
}

bool Set(const std::optional<std::string>& value) { return value.has_value() && !value->empty(); }

std::optional<std::string> HomeFromUserDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no fixed limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing user is reported as 0 with `found` null, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return std::nullopt;
    // pw_dir points into the local buffer and must be copied before returning.
    return std::string(found->pw_dir);
}
}  // namespace

DataDirectory::Sources DataDirectory::Sources::FromEnvironment(std::optional<std::string> dataDirOption) {
    Sources sources;
    sources.option = std::move(dataDirOption);
    // getenv needs a terminated string, which a string_view does not promise.
    sources.velmoraDataDir = Env(std::string(kEnvironmentVariable).c_str());
    sources.xdgDataHome = Env("XDG_DATA_HOME");
    sources.home = Env("HOME");
    if (!Set(sources.home)) sources.home = HomeFromUserDatabase();
    return sources;
}

std::filesystem::path DataDirectory::Resolve(const Sources& sources) {
    if (Set(sources.option)) return std::filesystem::path(*sources.option);
    if (Set(sources.velmoraDataDir)) return std::filesystem::path(*sources.velmoraDataDir);
    // With only XDG_DATA_HOME=data and HOME=/home/player, the relative path is skipped and the
    // result is /home/player/.local/share/velmora-cup. The two explicit settings above are used as
    // given, without the app folder added.
    if (Set(sources.xdgDataHome) && std::filesystem::path(*sources.xdgDataHome).is_absolute())
        return std::filesystem::path(*sources.xdgDataHome) / kAppFolder;
    if (Set(sources.home)) return std::filesystem::path(*sources.home) / ".local" / "share" / kAppFolder;
    return {};
}

std::filesystem::path DataDirectory::Resolve(std::optional<std::string> dataDirOption) {
    return Resolve(Sources::FromEnvironment(std::move(dataDirOption)));
}

}  // namespace engine
