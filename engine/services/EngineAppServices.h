#pragma once
// The application's version string and quitting, through the running engine.

#include <string>

#include "engine/services/Services.h"

namespace engine {

class EngineAppServices final : public AppServices {
public:
    explicit EngineAppServices(std::string version) : version_(std::move(version)) {}
    std::string Version() override { return version_; }
    // Asks the running engine to stop after this frame; the backend ends the run.
    void Quit() override;
    int quitRequests() const { return quitRequests_; }

private:
    std::string version_;
    int quitRequests_ = 0;
};

}  // namespace engine
