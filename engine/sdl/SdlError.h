#pragma once
// A failure of SDL or one of its companion libraries, with SDL's own explanation.

#include <stdexcept>
#include <string>

namespace engine {

class SdlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // "<what>: <SDL_GetError()>"
    static SdlError Last(const std::string& what);
};

}  // namespace engine
