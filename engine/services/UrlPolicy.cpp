/*
 * Judges an address by the text before its first colon, then by a scan of every byte.
 */
#include "engine/services/UrlPolicy.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool UrlPolicy::IsAllowed(std::string_view url) {
    static constexpr std::array<std::string_view, 4> kSchemes{"market", "mailto", "https", "http"};
    const auto colon = url.find(':');
    // "https:" alone is refused: its colon is at 5 and its size is 6.
    if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
    const std::string_view scheme = url.substr(0, colon);
    bool known = false;
    for (std::string_view s : kSchemes) {
        if (s.size() != scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < s.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(scheme[i])) == s[i];
        known = known || same;
    }
    if (!known) return false;
    // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlPolicy::AllowOrLog(std::string_view url) {
    if (IsAllowed(url)) return true;
    Log::Error("refused to open an address of an unknown kind: " + std::string(url));
    return false;
}

}  // namespace engine
