#pragma once
// An app-events client that keeps everything it is given on this machine: no network.
// Init completes at once: the completion callback runs inside Init, before it returns.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

class LocalAppEvents final : public AppEvents {
public:
    struct Event {
        std::string name;
        std::optional<float> value;
        std::map<std::string, std::string> parameters;
    };

    void Init(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override { ++activations_; }
    void LogEvent(const std::string& name, std::optional<float> value = std::nullopt,
                  const std::map<std::string, std::string>& parameters = {}) override;

    const std::vector<Event>& events() const { return events_; }
    int initCalls() const { return initCalls_; }
    int activations() const { return activations_; }
    // Tests of a failed start-up: while false, Init neither completes nor calls back.
    void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    // Forgets the initialisation, as a client whose session lapsed.
    void ResetInitialized() { initialized_ = false; }

private:
    std::vector<Event> events_;
    int initCalls_ = 0;
    int activations_ = 0;
    bool initialized_ = false;
    bool initSucceeds_ = true;
};

}  // namespace engine
