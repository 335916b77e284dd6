#pragma once
// An app-events client that keeps everything it is given on this machine: no network.
// Init completes at once: the completion callback runs inside Init, before it returns.
// Each call is kept in memory and, once a folder is given, also appended as one JSON line to
// app-events.jsonl there (readable by the user only); past 1 MiB the file starts afresh and
// the old one is kept as app-events.jsonl.1.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

class LocalAppEvents final : public AppEvents {
public:
    static constexpr const char* kFileName = "app-events.jsonl";
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    struct Event {
        std::string name;
        std::optional<float> value;
        std::map<std::string, std::string> parameters;
    };

    void Init(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogEvent(const std::string& name, std::optional<float> value = std::nullopt,
                  const std::map<std::string, std::string>& parameters = {}) override;

    // Where the file goes from now on (the run's data folder); an empty path writes none.
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path filePath() const;

    const std::vector<Event>& events() const { return events_; }
    int initCalls() const { return initCalls_; }
    int activations() const { return activations_; }
    // Tests of a failed start-up: while false, Init neither completes nor calls back.
    void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    // Forgets the initialisation, as a client whose session lapsed.
    void ResetInitialized() { initialized_ = false; }

private:
    void Append(const std::string& line);
    void TellFailure(const std::string& what);

    std::vector<Event> events_;
    int initCalls_ = 0;
    int activations_ = 0;
    bool initialized_ = false;
    bool initSucceeds_ = true;
    std::filesystem::path folder_;
    bool failureTold_ = false;
};

}  // namespace engine
