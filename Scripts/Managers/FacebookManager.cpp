/*
 * Passes the game's events to the app-events client held by the current engine's services. Init
 * starts the client once, and its completion callback reports the activation. On a return from
 * pause the activation is reported directly if the client is ready; otherwise the client is
 * started again with the second callback.
 */
#include "Scripts/Managers/FacebookManager.h"

#include <stdexcept>

#include "Scripts/Managers/ManagerInstance.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

void FacebookManager::BindMethods(engine::MethodTable<FacebookManager>& m) {
    m.Add("CallMeMaybe", &FacebookManager::CallMeMaybe);
}
ENGINE_REGISTER_SCRIPT(FacebookManager);

// The callbacks capture a Ref instead of `this`, because the client may answer after the manager
// has been destroyed.
FacebookManager::FacebookManager() {
    const engine::Ref<FacebookManager> self(this);
    initCallback_ = [self] {
        if (FacebookManager* alive = self.TryGet()) alive->InitCallback();
    };
    reInitCallback_ = [self] {
        if (FacebookManager* alive = self.TryGet()) alive->ReInitCallback();
    };
}

FacebookManager& FacebookManager::Instance() {
    FacebookManager* instance = ManagerInstance<FacebookManager>::Get(_instance, "FacebookManager").first;
    instance->Init();
    return *instance;
}

// Looked up anew for each use; without a client, every method that sends or starts something
// throws std::logic_error.
engine::AppEvents& FacebookManager::Client() {
    engine::AppEvents* client = engine::Engine::Current().services().analytics.get();
    if (!client) throw std::logic_error("no app-events client");
    return *client;
}

void FacebookManager::Init() {
    if (init) return;
    engine().DontDestroyOnLoad(gameObject());
    // Set before the client is started, so an access through Instance during that call does not
    // start it a second time.
    init = true;
    Client().Init(initCallback_);
}

void FacebookManager::Start() {
    if (!init) Init();
}

void FacebookManager::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    engine::AppEvents& client = Client();
    if (client.IsInitialized()) {
        client.ActivateApp();
    } else {
        client.Init(reInitCallback_);
    }
}

void FacebookManager::InitCallback() {
    engine::Log::Info("FB Init");
    Client().ActivateApp();
}

void FacebookManager::ReInitCallback() {
    engine::Log::Info("FB Init");
    Client().ActivateApp();
}

void FacebookManager::GameEnded() { Client().LogEvent("fb_mobile_level_achieved", 0.0f, {{"fb_level", "EndGame"}}); }

void FacebookManager::Contact() { Client().LogEvent("Contact Event"); }

void FacebookManager::Rate(bool bis) { Client().LogEvent(bis ? "Rate Bis" : "Rate"); }
