/*
 * Runs a scene change as a chain of callbacks behind a coloured overlay. loadScene checks the
 * request, closes the input gate and fades the overlay to opaque; FadeInComplete then asks the
 * engine for the scene. Once that is loaded, OnLevelFinishedLoading sets it up and fades the
 * overlay out, and FadeOutComplete opens the gate again. The target name, fade time and colours
 * wait in fields between these steps, and animationPlaying keeps a second request from overwriting
 * them.
 */
#include "Scripts/Managers/ScenesManager.h"

#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Managers/ManagerInstance.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

// The tweens find their callbacks through these strings, so a renamed method must be changed here
// and in the ValueTo calls alike.
void ScenesManager::BindMethods(engine::MethodTable<ScenesManager>& m) {
    m.Add("CallMeMaybe", &ScenesManager::CallMeMaybe);
    m.Add("UpdateFlashColor", &ScenesManager::UpdateFlashColor);
    m.Add("FadeInComplete", &ScenesManager::FadeInComplete);
    m.Add("FadeOutComplete", &ScenesManager::FadeOutComplete);
}
ENGINE_REGISTER_SCRIPT(ScenesManager);

namespace {
constexpr const char* kOverlayTemplate = "Templates/CanvasScenesChanges";
constexpr const char* kOverlayImage = "ImageScenesChanges";

engine::Color WithAlpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
}  // namespace

// Init runs here as well as in Start, so a manager found in a scene is set up even when it is
// reached before its own Start.
ScenesManager& ScenesManager::Instance() {
    ScenesManager* instance = ManagerInstance<ScenesManager>::Get(_instance, "SceneManager").first;
    instance->Init();
    return *instance;
}

void ScenesManager::Init() {
    if (init) return;
    engine::GameObject& self = gameObject();
    parentObject = &self;
    self.transform().SetPosition({0, 0, 0});
    self.transform().localEulerAngles = {0, 0, 0};
    // A missing template is logged by the resources; transitions then run without colour.
    if (engine::GameObject* overlay = engine().Instantiate(kOverlayTemplate, &self)) {
        // The image may be the root of the template or an object below it; both layouts work.
        engine::GameObject* image = overlay->name() == kOverlayImage ? overlay : overlay->FindChild(kOverlayImage);
        if (image) flash = image->GetComponent<engine::Image>();
        if (!flash)
            engine::Log::Error(std::string("The scene-change overlay has no image \"") + kOverlayImage +
                               "\": transitions run without colour");
    }
    // The overlay was made under this object, so it survives the scene change along with it and
    // can cover the switch.
    engine().DontDestroyOnLoad(self);
    init = true;
}

// A manager placed in a scene and not yet reached through Instance.
void ScenesManager::Start() {
    if (!init) Init();
}

bool ScenesManager::SceneExists(const std::string& name) {
    engine::Resources& resources = engine().resources();
    if (resources.HasScene(name)) {
        // Read now, so that a damaged file is refused too; the resources say so, once.
        if (resources.LoadScene(name)) return true;
        // The name is remembered although nothing is logged here, so that the message below is not
        // added later for the same scene.
        reportedScenes_.insert(name);
        return false;
    }
    // insert returns true in second only for a new name, which limits the error to one per scene.
    if (reportedScenes_.insert(name).second)
        engine::Log::Error("No scene \"" + name + "\" to load: the request is refused");
    return false;
}

void ScenesManager::loadScene(const std::string& nameScene, LoadingMode loadingMode, float lastTime, bool sameLevel) {
    // Tested before the running transition, so a wrong name is reported even when the request
    // would have been dropped anyway.
    if (!SceneExists(nameScene)) return;
    // Dropped, not queued.
    if (animationPlaying) return;
    const std::string active = GetSceneName();
    if (active == nameScene && !sameLevel) return;

    // Rewritten by each accepted request: true for "game" to "menu", false for any other pair. The
    // menu reads it to decide whether to open on the levels.
    TheTransporter::Instance().comeBackFromGame = active == "game" && nameScene == "menu";
    nameSceneAnim = nameScene;
    lastTimeAnim = lastTime;
    switch (loadingMode) {
        case LoadingMode::Orange:
            colorCodeIN = colorCodeOUT = GameParameters::colorCustomFlashCode;
            break;
        case LoadingMode::White:
            colorCodeIN = colorCodeOUT = engine::Color{1, 1, 1, 1};
            break;
        case LoadingMode::Black:
            colorCodeIN = colorCodeOUT = engine::Color{0, 0, 0, 1};
            break;
        default:
            break;  // the previous transition's colours stay
    }
    // The flag and the gate are set before the tween starts, so neither a second request nor
    // player input gets in during the fade.
    animationPlaying = true;
    InputSwitchManager::Instance()._controlAuthorized = false;
    engine().ExpectScene(nameScene);

    // Both ends have the same colour and only alpha moves from 0 to 1, so the fade does not pass
    // through another tint.
    engine::Tweens::ValueTo(gameObject(), {{"from", WithAlpha(colorCodeIN, 0)},
                                           {"to", WithAlpha(colorCodeIN, 1)},
                                           {"time", lastTimeAnim},
                                           {"delay", 0.0f},
                                           {"easetype", engine::Ease::Linear},
                                           {"onupdate", "UpdateFlashColor"},
                                           {"oncomplete", "FadeInComplete"}});
}

void ScenesManager::LoadImmediateScene(const std::string& levelName) {
    if (!SceneExists(levelName)) return;
    engine().LoadSceneNow(levelName);
}

std::string ScenesManager::GetSceneName() const { return engine().activeSceneName(); }

void ScenesManager::UpdateFlashColor(engine::Color col) {
    // Without an overlay image the tween still runs and still reaches its completion callback, so
    // the scene changes all the same, only without colour.
    if (engine::Image* image = flash.TryGet()) image->color = col;
}

// The new scene is built at the end of this frame; its set-up follows.
void ScenesManager::FadeInComplete() { engine().LoadScene(nameSceneAnim); }

void ScenesManager::FadeOutComplete() {
    animationPlaying = false;
    InputSwitchManager::Instance()._controlAuthorized = true;
}

// Also runs for loads that loadScene did not start; these use the time and colours left by the
// last transition. Before the first transition the time is 0, so the short branch is taken.
void ScenesManager::OnLevelFinishedLoading(const std::string& /*scene*/) {
    // Done before the fade-out begins, while the overlay of a running transition is still opaque,
    // so the player does not see texts and colours change.
    PrepareLoadedScene();
    // The fade starts from the colour that covered the old scene and ends in colorCodeOUT at alpha
    // 0, which avoids a jump at the switch.
    const engine::Color from = WithAlpha(colorCodeIN, 1);
    const engine::Color to = WithAlpha(colorCodeOUT, 0);
    if (lastTimeAnim <= 0) {
        // A fade of no time ends before the new scene's first frame, so that it cannot open the
        // gate under a transition that frame asks for.
        UpdateFlashColor(to);
        FadeOutComplete();
        return;
    }
    engine::Tweens::ValueTo(gameObject(), {{"from", from},
                                           {"to", to},
                                           {"time", lastTimeAnim},
                                           {"delay", 0.0f},
                                           {"easetype", engine::Ease::Linear},
                                           {"onupdate", "UpdateFlashColor"},
                                           {"oncomplete", "FadeOutComplete"}});
}

void ScenesManager::PrepareLoadedScene() {
    LocalizationManager::Instance().SetSceneLocalized();
    // The game screen puts its level's scheme on its first frame.
    ColorsManager::Instance().ApplyMenuColor();
}
