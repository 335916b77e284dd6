#pragma once
// Keeps the addresses the game asks to open instead of opening them (tests).

#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

class RecordingUrlOpener final : public UrlOpener {
public:
    // Applies the same policy as the real opener: refused addresses are logged as errors
    // and kept apart.
    bool Open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }
    void Clear();

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace engine
