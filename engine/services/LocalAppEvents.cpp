#include "engine/services/LocalAppEvents.h"

namespace engine {

void LocalAppEvents::Init(std::function<void()> onInitialized) {
    ++initCalls_;
    if (!initSucceeds_) return;
    initialized_ = true;
    if (onInitialized) onInitialized();
}

void LocalAppEvents::LogEvent(const std::string& name, std::optional<float> value,
                              const std::map<std::string, std::string>& parameters) {
    events_.push_back({name, value, parameters});
}

}  // namespace engine
