#pragma once
// Finds the font file the interface is drawn with: a file named in the settings, else
// DejaVu Sans as fontconfig knows it.

#include <optional>
#include <string>

namespace engine {

class FontLocator {
public:
    static constexpr const char* kDefaultFamily = "DejaVu Sans";

    // The file of an installed family through fontconfig; none when fontconfig only has a
    // substitute of another family, or nothing at all.
    static std::optional<std::string> FindFamily(const std::string& family);

    // `overrideFile` when given (it must exist), else the default family. On failure the
    // reason goes to `error`.
    static std::optional<std::string> Resolve(const std::string& overrideFile, std::string* error = nullptr);
};

}  // namespace engine
