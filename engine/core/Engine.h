#pragma once
// The world and its frame loop: scene objects, scene loading, the per-frame order
// (input, scripts, animations, deferred destroys and loads) and the callback guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"

namespace engine {

class Camera;
class ComponentRegistry;
struct Services;

// A piece of the platform that takes part in every frame (UI dragging, particles, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void AfterInput(Engine&) {}
    virtual void AfterAnimations(Engine&) {}
    virtual void BeforeSceneUnload(Engine&) {}
};

struct EngineSettings {
    // Unknown method names and callback exceptions stop the frame with an exception (tests).
    bool strict = false;
    int targetFrameRate = 60;
    // Screen size in pixels (the backend keeps it current).
    int screenWidth = 720;
    int screenHeight = 1280;
    // Developer mode: the developer keys act (off in a normal run).
    bool developer = false;
};

class Engine {
public:
    Engine(std::string assetsRoot, EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine scripts run in (one per process at a time).
    static Engine& Current();
    static bool HasCurrent();

    EngineSettings& settings() { return settings_; }
    const FrameClock& clock() const { return clock_; }
    float deltaTime() const { return clock_.deltaTime(); }
    float time() const { return clock_.time(); }
    Input& input() { return input_; }
    Resources& resources() { return resources_; }
    ComponentRegistry& components() { return *components_; }
    Services& services();
    void SetServices(Services* services) { services_ = services; }

    int targetFrameRate() const { return settings_.targetFrameRate; }
    void SetTargetFrameRate(int fps) { settings_.targetFrameRate = fps; }

    // One frame: input, start/update of scripts, animations and timers, then deferred work.
    void Step(Ticks delta);
    void StepSeconds(double seconds) { Step(SecondsToTicks(seconds)); }

    // --- objects
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    template <class T>
    T& CreateObjectWith(std::string name) {
        GameObject& go = CreateObject(std::move(name));
        return go.AddComponent<T>();
    }
    // Marks the object and its descendants dead now; frees them at the end of the frame.
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject& object);
    // Builds objects from a template; the root is named after the template plus "(Clone)".
    GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);

    // Active objects only, depth-first, scene first then persistent objects.
    GameObject* Find(std::string_view name) const;
    GameObject& FindRequired(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    Camera* MainCamera() const;
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        VisitActive([&](GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& root : roots_) root->GetComponentsInChildren<T>(out);
        for (const auto& root : persistentRoots_) root->GetComponentsInChildren<T>(out);
        return out;
    }
    // Visits active objects depth-first until `visit` returns false.
    void VisitActive(const std::function<bool(GameObject&)>& visit) const;
    const std::vector<std::unique_ptr<GameObject>>& sceneRoots() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& persistentRoots() const { return persistentRoots_; }

    // --- scenes
    // Replaces the current scene at the end of this frame.
    void LoadScene(std::string name);
    // Loads at once (start-up, tests). Asked for inside a frame or a scene load, it waits for
    // the end of the frame like LoadScene: the objects the running callbacks use stay valid.
    void LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    // Scenes loaded so far (a frame that loads one is told apart by this count changing).
    std::uint64_t sceneLoadCount() const { return sceneLoads_; }
    // Names the scene a transition that has begun will load, so that the backend can get
    // ready for it; cleared when any scene loads.
    void ExpectScene(std::string name) { expectedScene_ = std::move(name); }
    const std::string& expectedScene() const { return expectedScene_; }

    // --- timed routines: `resume` runs on a later frame once `seconds` have passed,
    // unless the owner has died.
    void WaitSeconds(Component& owner, double seconds, std::function<void()> resume);

    // --- what is alive now (tests and leak checks)
    // Objects not yet destroyed, scene and persistent, at every depth.
    std::size_t LiveObjectCount() const;
    // Animations and timers that have not ended or been stopped, over every object.
    std::size_t RunningTweenCount() const;
    // Timed routines waiting to resume.
    std::size_t PendingRoutineCount() const;

    // --- application
    void ApplicationPause(bool paused);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Runs `body` as one engine callback: an exception ends it and is logged.
    template <class F>
    void Guard(const Component* who, std::string_view method, F&& body) {
        try {
            body();
        } catch (const UnknownMethodError& e) {
            ReportCallbackError(who, method, e.what());
            if (settings_.strict) throw;
        } catch (const std::exception& e) {
            ReportCallbackError(who, method, e.what());
        }
    }
    void ReportCallbackError(const Component* who, std::string_view method, std::string_view what);
    std::size_t callbackErrors() const { return callbackErrors_; }

    void AddSystem(std::unique_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Called by GameObject when tweens are added to it.
    void NoteTweenHost(GameObject& host);

    // Grows whenever objects are made, moved, shown, hidden or destroyed, or components are
    // added, enabled or disabled: lists of components gathered by a walk stay valid while it
    // does not change.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void NoteStructureChange() { ++structureVersion_; }

private:
    friend class GameObject;
    friend class SceneLoader;
    friend class Script;
    void RegisterScript(Script& script);
    void RunStarts();
    void RunUpdates();
    void RunTweens(Ticks delta);
    void RunRoutines();
    void FlushDestroyed();
    void DoSceneLoad(const std::string& name);
    void UnloadScene();
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);
    std::vector<std::unique_ptr<GameObject>>& RootListOf(GameObject& object);

    struct Routine {
        Ref<Component> owner;
        Ticks due;
        std::function<void()> resume;
    };

    EngineSettings settings_;
    FrameClock clock_;
    Input input_;
    Resources resources_;
    std::unique_ptr<ComponentRegistry> components_;
    Services* services_ = nullptr;
    std::vector<std::unique_ptr<EngineSystem>> systems_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> persistentRoots_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Ref<Script>> scripts_;
    std::vector<Ref<GameObject>> tweenHosts_;
    std::vector<Routine> routines_;
    std::string activeScene_;
    std::string pendingScene_;
    std::string expectedScene_;
    bool sceneLoadPending_ = false;
    bool quitRequested_ = false;
    std::size_t callbackErrors_ = 0;
    std::uint64_t structureVersion_ = 0;
    std::uint64_t sceneLoads_ = 0;
    int buildDepth_ = 0;  // > 0 while objects are built from data; activation waits
    int busy_ = 0;        // > 0 inside Step or a scene load
    Engine* previousCurrent_ = nullptr;
};

}  // namespace engine
