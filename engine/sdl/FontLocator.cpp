/*
 * Answers with the path of a font file, or nothing and a reason. Resolve checks an override on
 * disk, or else asks FindFamily, which loads a fontconfig configuration for the one query and
 * frees it again.
 */
#include "engine/sdl/FontLocator.h"

#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace engine {

std::optional<std::string> FontLocator::FindFamily(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    std::optional<std::string> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        // Asks for the upright regular face, so that a bold or italic file of the family is not
        // preferred.
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // Both substitutions must come before FcFontMatch, which expects a completed pattern.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* matchedFamily = nullptr;
            // fontconfig always answers with something; only the asked-for family will do.
            if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0 &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                found = reinterpret_cast<const char*>(file);
            // The strings read above belong to the match; `found` already holds its own copy.
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

std::optional<std::string> FontLocator::Resolve(const std::string& overrideFile, std::string* error) {
    // A missing override is an error and does not fall back to the default family.
    if (!overrideFile.empty()) {
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as not found instead of
        // throwing.
        if (std::filesystem::is_regular_file(overrideFile, ec)) return overrideFile;
        if (error) *error = "font file not found: " + overrideFile;
        return std::nullopt;
    }
    if (auto file = FindFamily(kDefaultFamily)) return file;
    if (error)
        *error = std::string("the font \"") + kDefaultFamily +
                 "\" is not installed (Debian package fonts-dejavu-core); name a font file with --font";
    return std::nullopt;
}

}  // namespace engine
