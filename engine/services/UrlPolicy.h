#pragma once
// Which addresses the game may hand to the system: only the schemes it uses.

#include <string_view>

namespace engine {

class UrlPolicy {
public:
    // market:, mailto:, https: and http: (scheme in any case), with something after the
    // scheme and no blanks or control characters anywhere.
    static bool IsAllowed(std::string_view url);
    // IsAllowed, logging the refusal as an error: what every opener does with an address.
    static bool AllowOrLog(std::string_view url);
};

}  // namespace engine
