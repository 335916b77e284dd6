/*
 * Starts from the default settings and replaces single fields with values taken from named
 * environment variables. FromEnvironment hands each variable, its field and a matching check to
 * Override, which writes the field only when the check passes, so one bad value leaves the other
 * fields alone. The checks depend on nothing but the string and test its form, not whether the id
 * or address exists. Current does this once with the process environment and shares the result.
 */
#include "Scripts/Parameters/GameSettings.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The raw pointer is copied into a string before the next lookup, because getenv may reuse its
// buffer. A variable that is unset or set to nothing keeps the default without a log entry.
void Override(const GameSettings::Lookup& lookup, const char* name, std::string& field,
              bool (*valid)(const std::string&)) {
    const char* raw = lookup(name);
    if (raw == nullptr || *raw == '\0') return;
    std::string value(raw);
    if (!valid(value)) {
        engine::Log::Error(std::string("Setting ") + name + " is not valid; keeping \"" + field + "\"");
        return;
    }
    field = std::move(value);
}

}  // namespace

bool GameSettings::IsStoreNumber(const std::string& value) {
    if (value.empty() || value.size() > 20) return false;
    for (char c : value)
        if (c < '0' || c > '9') return false;
    return true;
}

// Dot-separated segments of letters, digits and underscores, each starting with a letter.
bool GameSettings::IsApplicationId(const std::string& value) {
    if (value.empty() || value.size() > 150) return false;
    // True while the current segment has no character yet, which catches a leading dot, a double
    // dot and, after the loop, a trailing one. "com.game" passes with two segments; "com" fails
    // with one, and "com..game" fails at its second dot.
    bool segmentStart = true;
    int segments = 1;
    for (char c : value) {
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
            ++segments;
            continue;
        }
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (segmentStart && !letter) return false;
        if (!IsAsciiAlnum(c) && c != '_') return false;
        segmentStart = false;
    }
    return !segmentStart && segments >= 2;
}

// Goes into a mailto: link unescaped, so only plain address characters pass.
bool GameSettings::IsMailAddress(const std::string& value) {
    if (value.size() < 3 || value.size() > 254) return false;
    std::size_t at = value.find('@');
    // Requires exactly one @ with text on both sides. The domain below is therefore never empty,
    // which front() and back() need.
    if (at == std::string::npos || at == 0 || at + 1 == value.size() || value.find('@', at + 1) != std::string::npos)
        return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (i == at) continue;
        if (!IsAsciiAlnum(c) && c != '.' && c != '-' && c != '_' && c != '+') return false;
    }
    const std::string domain = value.substr(at + 1);
    return domain.find('.') != std::string::npos && domain.front() != '.' && domain.back() != '.';
}

// An https address without blanks, quotes or control characters.
bool GameSettings::IsWebAddress(const std::string& value) {
    const std::string scheme = "https://";
    if (value.size() <= scheme.size() || value.size() > 2000 || value.compare(0, scheme.size(), scheme) != 0)
        return false;
    for (char c : value) {
        auto u = static_cast<unsigned char>(c);
        // Bytes from 0x7f up are refused too, so non-ASCII characters have to arrive
        // percent-encoded.
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
            return false;
    }
    return true;
}

GameSettings GameSettings::FromEnvironment(const Lookup& lookup) {
    GameSettings s;
    Override(lookup, "VELMORA_IOS_APP_ID", s.iosAppID, &IsStoreNumber);
    Override(lookup, "VELMORA_ANDROID_APP_ID", s.androidAppID, &IsApplicationId);
    Override(lookup, "VELMORA_IOS_APP_ID_VELMORA", s.iosAppIDVelmora, &IsStoreNumber);
    Override(lookup, "VELMORA_ANDROID_APP_ID_VELMORA", s.androidAppIDVelmora, &IsApplicationId);
    Override(lookup, "VELMORA_SUPPORT_MAIL", s.supportMail, &IsMailAddress);
    Override(lookup, "VELMORA_PRIVACY_URL", s.privacyPolicyUrl, &IsWebAddress);
    return s;
}

const GameSettings& GameSettings::Current() {
    static const GameSettings settings = FromEnvironment([](const char* name) { return std::getenv(name); });
    return settings;
}
