#pragma once
// The analytics manager: initialises the app-events client, reports the app's activation once
// it is ready and on every return to the foreground, and sends the game's events.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class AppEvents;
}

class FacebookManager : public engine::Script {
    ENGINE_SCRIPT(FacebookManager)
public:
    FacebookManager();

    // The stored instance, else the first object carrying the class, else a new
    // "FacebookManager"; Init runs on every access and acts once.
    static FacebookManager& Instance();

    void Init();
    void CallMeMaybe() {}
    // Placed in the first scene: the client is initialised on the first frame.
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;

    void GameEnded();
    void Contact();
    void Rate(bool bis);

private:
    static engine::AppEvents& Client();
    // Both completion callbacks: "FB Init" to the debug log, then the activation.
    void InitCallback();
    void ReInitCallback();
    // Made once each and reused; they do nothing once the manager is gone.
    std::function<void()> initCallback_;
    std::function<void()> reInitCallback_;

    static inline engine::Ref<FacebookManager> _instance;
    bool init = false;
};
