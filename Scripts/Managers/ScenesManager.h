#pragma once
// The scene flow of the whole run: scene changes behind a full-screen colour fade, and the same
// set-up after every scene load (texts localized, menu colours, fade-out, input gate opened).

#include <set>
#include <string>

#include "Scripts/Managers/LoadingMode.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class ScenesManager : public engine::Script {
    ENGINE_SCRIPT(ScenesManager)
public:
    // The stored instance, else the first object carrying the class, else a new "SceneManager";
    // Init runs on every access and acts once.
    static ScenesManager& Instance();

    // Puts the scene-change overlay under the manager's object and keeps it for the run.
    void Init();
    void CallMeMaybe() {}
    void Start() override;

    // Asks for a transition to `nameScene`, fading in and out over `lastTime` seconds each;
    // dropped while a transition runs, and for the active scene unless `sameLevel`.
    void loadScene(const std::string& nameScene, LoadingMode loadingMode, float lastTime, bool sameLevel);
    // Replaces the scene at once: no fade, no field changed, no input gate.
    void LoadImmediateScene(const std::string& levelName);
    std::string GetSceneName() const;

    // Animation callbacks.
    void UpdateFlashColor(engine::Color col);
    void FadeInComplete();
    void FadeOutComplete();

    // The set-up after every scene load; the scene is not looked at.
    void OnLevelFinishedLoading(const std::string& scene);
    void OnSceneLoaded(const std::string& sceneName) override { OnLevelFinishedLoading(sceneName); }

    engine::Ref<engine::GameObject> parentObject;
    engine::Ref<engine::Image> flash;
    std::string nameSceneAnim;
    float lastTimeAnim = 0;
    bool animationPlaying = false;
    engine::Color colorCodeIN{0, 0, 0, 0};
    engine::Color colorCodeOUT{0, 0, 0, 0};

private:
    static inline engine::Ref<ScenesManager> _instance;
    bool init = false;

    // The new scene's texts in the saved language and the menu scheme on the shared materials.
    void PrepareLoadedScene();
    // False, with one error per name, for a scene the assets do not hold or hold damaged.
    bool SceneExists(const std::string& name);
    std::set<std::string> reportedScenes_;
};
