/*
 * Owns the object trees and drives them frame by frame. Step moves the clock, then runs starts,
 * updates, animations and due routines in that order, and only afterwards frees destroyed objects
 * and carries out a requested scene load. Callbacks may therefore create, destroy or request
 * scenes at will: the lists they touch are walked by index or from a copy, and memory goes at the
 * end of the frame. Trees in roots_ end with their scene, while those in persistentRoots_ outlive
 * it.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(std::string assetsRoot, EngineSettings settings)
    : settings_(settings), resources_(std::move(assetsRoot)), components_(std::make_unique<ComponentRegistry>()) {
    // Engines nest: a second one becomes current and the destructor puts the first one back, so
    // they must be destroyed in reverse order of creation.
    previousCurrent_ = g_current;
    g_current = this;
    components_->Register<Camera>("Camera");
}

Engine::~Engine() {
    // Objects go first, while the engine they call back into still exists.
    for (auto& root : roots_) root->MarkDestroyedRecursive();
    // Both lists are marked before either is cleared, so no object is freed while another tree has
    // yet to be marked.
    for (auto& root : persistentRoots_) root->MarkDestroyedRecursive();
    roots_.clear();
    persistentRoots_.clear();
    systems_.clear();
    g_current = previousCurrent_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

Services& Engine::services() {
    if (!services_) throw std::logic_error("engine services are not set");
    return *services_;
}

namespace {
// Counts how deep the engine is inside Step or a scene load. The destructor lowers the count even
// when an exception leaves Step, as strict runs allow; otherwise LoadSceneNow would postpone its
// loads from then on.
struct BusyScope {
    explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
    ~BusyScope() { --depth_; }
    int& depth_;
};
}  // namespace

void Engine::Step(Ticks delta) {
    const BusyScope busy(busy_);
    // The time stays fixed for the rest of the Step, so all routines are compared with the same
    // moment.
    clock_.Advance(delta);
    input_.BeginFrame();
    for (auto& s : systems_) s->AfterInput(*this);
    RunStarts();
    RunUpdates();
    RunTweens(delta);
    RunRoutines();
    for (auto& s : systems_) s->AfterAnimations(*this);
    // No script, animation or routine loop is running any more, so freeing objects and shortening
    // scripts_ cannot upset one. The scene load below waits for the same reason.
    FlushDestroyed();
    if (sceneLoadPending_) {
        sceneLoadPending_ = false;
        DoSceneLoad(pendingScene_);
    }
}

// With no component the class reads "engine": a failing animation on an object named Tile logs as
// engine.animation on "Tile" failed, then the reason. A dead component is logged without its
// object's name.
void Engine::ReportCallbackError(const Component* who, std::string_view method, std::string_view what) {
    ++callbackErrors_;
    std::string cls = who ? who->TypeName() : std::string("engine");
    std::string object = who && who->IsAlive() ? " on \"" + who->gameObject().name() + "\"" : "";
    Log::Error(cls + "." + std::string(method) + object + " failed: " + std::string(what));
}

void Engine::RegisterScript(Script& script) { scripts_.emplace_back(&script); }

void Engine::RunStarts() {
    // Starts can create objects whose scripts start in the same pass.
    for (int pass = 0; pass < 8; ++pass) {
        // Collected first because a Start can append to scripts_ while this pass runs. Scripts
        // still waiting after the eighth pass are left for the next Step.
        std::vector<Ref<Script>> pending;
        for (const auto& s : scripts_)
            if (Script* p = s.TryGet(); p && !p->started_ && p->isActiveAndEnabled()) pending.push_back(s);
        if (pending.empty()) return;
        for (const auto& s : pending) {
            Script* p = s.TryGet();
            // Checked again, since an earlier Start in this pass may have destroyed or deactivated
            // this one.
            if (!p || p->started_ || !p->isActiveAndEnabled()) continue;
            // Set before the call, so this loop enters Start once per script, even if it fails.
            p->started_ = true;
            Guard(p, "Start", [&] { p->Start(); });
        }
    }
}

void Engine::RunUpdates() {
    // By index: scripts made by updates are appended (and have not started); nothing is
    // removed from the list before the end of the frame.
    const std::size_t count = scripts_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Script* p = scripts_[i].TryGet();
        if (!p || !p->started_ || !p->isActiveAndEnabled()) continue;
        Guard(p, "Update", [&] { p->Update(); });
    }
}

void Engine::NoteTweenHost(GameObject& host) {
    // A flag rather than a pointer search: a new object may reuse the memory of a destroyed
    // host whose entry is still listed.
    if (host.tweenHostListed_) return;
    host.tweenHostListed_ = true;
    tweenHosts_.emplace_back(&host);
}

void Engine::RunTweens(Ticks delta) {
    // By index: callbacks may append hosts (they start next frame); objects are freed only at
    // the end of the frame.
    const std::size_t hostCount = tweenHosts_.size();
    for (std::size_t h = 0; h < hostCount; ++h) {
        GameObject* host = tweenHosts_[h].TryGet();
        // An inactive object's animations wait until it is shown again.
        if (!host || !host->activeInHierarchy()) continue;
        // Animations added by callbacks during this pass start on the next frame.
        const std::size_t count = host->tweens_.size();
        for (std::size_t i = 0; i < count && host->IsAlive(); ++i) {
            // A callback may add animations and make the vector reallocate; the pointer still
            // holds, because the vector stores owning pointers and not the animations themselves.
            Tween* tween = host->tweens_[i].get();
            if (tween->stopped()) continue;
            // Stays true when Advance throws, so a failing animation is stopped instead of failing
            // again each frame.
            bool finished = true;
            try {
                finished = tween->Advance(*host, delta);
            } catch (const UnknownMethodError& e) {
                // Strict runs (tests) let an unknown method name through, as the callback guards do.
                if (settings_.strict) throw;
                ReportCallbackError(nullptr, "animation on \"" + host->name() + "\"", e.what());
            } catch (const std::exception& e) {
                ReportCallbackError(nullptr, "animation on \"" + host->name() + "\"", e.what());
            }
            if (finished) tween->Stop();
        }
    }
    // Stopped animations are removed only after all hosts have run, so the indexes used above stay
    // valid.
    for (const auto& h : tweenHosts_)
        if (GameObject* host = h.TryGet())
            std::erase_if(host->tweens_, [](const auto& t) { return t->stopped(); });
    std::erase_if(tweenHosts_, [](const Ref<GameObject>& h) {
        if (!h.alive()) return true;
        if (!h.raw()->tweens_.empty()) return false;
        // Clearing the flag lets NoteTweenHost list the object again when it gets its next
        // animation.
        h.raw()->tweenHostListed_ = false;
        return true;
    });
}

// The wait is at least one tick, so a routine asking for 0 seconds while Step runs resumes in the
// next Step at the earliest, not in an endless round within this one.
void Engine::WaitSeconds(Component& owner, double seconds, std::function<void()> resume) {
    routines_.push_back({Ref<Component>(&owner), clock_.now() + std::max<Ticks>(1, SecondsToTicks(seconds)), std::move(resume)});
}

namespace {
// A dead object hides its whole subtree from the count. A live root with two live children and one
// dead child counts 3.
std::size_t CountLive(const GameObject& go) {
    if (!go.IsAlive()) return 0;
    std::size_t n = 1;
    for (const auto& child : go.children()) n += CountLive(*child);
    return n;
}
std::size_t CountTweens(const GameObject& go) {
    if (!go.IsAlive()) return 0;
    std::size_t n = go.runningTweens();
    for (const auto& child : go.children()) n += CountTweens(*child);
    return n;
}
}  // namespace

std::size_t Engine::LiveObjectCount() const {
    std::size_t n = 0;
    for (const auto& root : roots_) n += CountLive(*root);
    for (const auto& root : persistentRoots_) n += CountLive(*root);
    return n;
}

std::size_t Engine::RunningTweenCount() const {
    std::size_t n = 0;
    for (const auto& root : roots_) n += CountTweens(*root);
    for (const auto& root : persistentRoots_) n += CountTweens(*root);
    return n;
}

// Routines of dead owners stay listed until the next RunRoutines, so they are left out here.
std::size_t Engine::PendingRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Routine& r) { return r.owner.alive(); }));
}

void Engine::RunRoutines() {
    // Due routines are moved out before any runs, because a resumed one may call WaitSeconds and
    // append to routines_.
    std::vector<Routine> due;
    std::erase_if(routines_, [&](Routine& r) {
        if (!r.owner.alive()) return true;
        if (r.due > clock_.now()) return false;
        due.push_back(std::move(r));
        return true;
    });
    for (auto& r : due) {
        // An earlier routine of this batch may have destroyed the owner. Only its life is tested
        // here, not whether it is active.
        Component* owner = r.owner.TryGet();
        if (!owner) continue;
        Guard(owner, "routine", r.resume);
    }
}

// The parent, or roots_ without one, owns the new object. The returned reference stays good when
// the list grows, since only the owning pointer moves.
GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    NoteStructureChange();
    return ref;
}

// The object is dead to its callers at once, but its memory stays until FlushDestroyed. Null or an
// already dead object is ignored, so a second call does not queue it twice.
void Engine::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    object->destroyPending_ = true;
    object->MarkDestroyedRecursive();
    pendingDestroy_.push_back(object);
}

std::vector<std::unique_ptr<GameObject>>& Engine::RootListOf(GameObject& object) {
    return object.persistent_ ? persistentRoots_ : roots_;
}

// Hands over ownership of any object, child or root: a child is detached from its parent, a root
// is taken from the list its persistent_ flag selects.
std::unique_ptr<GameObject> Engine::TakeRoot(GameObject* object) {
    NoteStructureChange();
    if (object->parent_) return object->parent_->DetachChild(object);
    auto& list = RootListOf(*object);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == object; });
    if (it == list.end()) throw std::logic_error("object \"" + object->name() + "\" is not in the scene");
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Engine::FlushDestroyed() {
    if (!pendingDestroy_.empty()) {
        // Objects under another destroyed object are freed with it.
        std::vector<GameObject*> tops;
        // If a child and then its parent are destroyed in one frame, both are queued, but only the
        // parent becomes a top. All tops are found before the first is freed, as the walk reads
        // parent_ pointers.
        for (GameObject* o : pendingDestroy_) {
            bool underPending = false;
            for (GameObject* p = o->parent_; p; p = p->parent_) underPending |= p->destroyPending_;
            if (!underPending && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
        }
        pendingDestroy_.clear();
        for (GameObject* o : tops) TakeRoot(o).reset();
    }
    std::erase_if(scripts_, [](const Ref<Script>& s) { return !s.alive(); });
}

// Moves the whole tree the object belongs to, not just the object.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->persistent_) return;
    std::unique_ptr<GameObject> owned = TakeRoot(root);
    // Must come after TakeRoot, which uses this flag to choose the list; set earlier, the root
    // would be sought in persistentRoots_ and TakeRoot would throw.
    root->persistent_ = true;
    persistentRoots_.push_back(std::move(owned));
    NoteStructureChange();
}

GameObject& Engine::Instantiate(const Template& tmpl, GameObject* parent) {
    ++buildDepth_;
    GameObject* built = nullptr;
    try {
        built = &SceneLoader::Build(*this, tmpl.data, parent);
    } catch (...) {
        // Without this, one failed build would keep the depth above zero and later objects would
        // not be activated here.
        --buildDepth_;
        throw;
    }
    --buildDepth_;
    built->SetName(tmpl.name + "(Clone)");
    // Only the outermost build activates, so a nested object waits until the tree around it is
    // complete.
    if (buildDepth_ == 0) built->RefreshActiveState();
    return *built;
}

GameObject* Engine::Instantiate(std::string_view templatePath, GameObject* parent) {
    auto tmpl = resources_.LoadTemplate(templatePath);
    return tmpl ? &Instantiate(*tmpl, parent) : nullptr;
}

// Goes depth first, parents before children and scene roots before persistent ones. An inactive
// object hides its subtree, and a visit returning false ends the walk.
void Engine::VisitActive(const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& go) {
        if (!go.IsAlive() || !go.activeSelf()) return true;
        if (!visit(go)) return false;
        for (std::size_t i = 0; i < go.children_.size(); ++i)
            if (!walk(*go.children_[i])) return false;
        return true;
    };
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (!walk(*roots_[i])) return;
    for (std::size_t i = 0; i < persistentRoots_.size(); ++i)
        if (!walk(*persistentRoots_[i])) return;
}

// With duplicate names the first in VisitActive's order wins; inactive objects are not found.
GameObject* Engine::Find(std::string_view name) const {
    GameObject* found = nullptr;
    VisitActive([&](GameObject& go) {
        if (go.name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

GameObject& Engine::FindRequired(std::string_view name) const {
    if (GameObject* go = Find(name)) return *go;
    throw std::runtime_error("no active object named \"" + std::string(name) + "\"");
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitActive([&](GameObject& go) {
        if (go.tag() == tag) found = &go;
        return found == nullptr;
    });
    return found;
}

// Only the first active object with the tag is asked for a Camera.
Camera* Engine::MainCamera() const {
    GameObject* go = FindWithTag("MainCamera");
    return go ? go->GetComponent<Camera>() : nullptr;
}

void Engine::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    sceneLoadPending_ = true;
}

// Inside a Step or a load this turns into a request, since loading at once would free objects
// whose callbacks are still running. Otherwise it also drops an earlier request.
void Engine::LoadSceneNow(const std::string& name) {
    if (busy_ > 0) {
        LoadScene(name);
        return;
    }
    sceneLoadPending_ = false;
    DoSceneLoad(name);
}

void Engine::UnloadScene() {
    for (auto& s : systems_) s->BeforeSceneUnload(*this);
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->MarkDestroyedRecursive();
    // Must precede roots_.clear(): pendingDestroy_ holds raw pointers into these trees, which
    // clearing first would leave dangling.
    FlushDestroyed();
    roots_.clear();
    NoteStructureChange();
}

void Engine::DoSceneLoad(const std::string& name) {
    const BusyScope busy(busy_);
    UnloadScene();
    // Name and count change even if the scene cannot be loaded; the engine then has no scene
    // objects, only persistent ones.
    activeScene_ = name;
    ++sceneLoads_;
    expectedScene_.clear();
    std::shared_ptr<const nlohmann::json> scene = resources_.LoadScene(name);
    std::vector<GameObject*> built;
    if (scene) {
        ++buildDepth_;
        try {
            for (const auto& object : scene->value("objects", nlohmann::json::array()))
                built.push_back(&SceneLoader::Build(*this, object, nullptr));
        } catch (const std::exception& e) {
            // Objects finished before the damage are kept and activated below.
            Log::Error("Damaged scene \"" + name + "\": " + e.what());
        }
        --buildDepth_;
    }
    // Activation waits for the whole scene, so its callbacks can already find objects listed
    // later.
    for (GameObject* go : built)
        if (go->IsAlive()) go->RefreshActiveState();
    // Copied because a callback may add scripts; those miss this call. Persistent scripts get it
    // too, and scripts built with the scene get it before their Start, which waits for the next
    // Step.
    const std::vector<Ref<Script>> snapshot = scripts_;
    for (const auto& s : snapshot)
        if (Script* p = s.TryGet(); p && p->isActiveAndEnabled())
            Guard(p, "OnSceneLoaded", [&] { p->OnSceneLoaded(name); });
}

void Engine::ApplicationPause(bool paused) {
    const std::vector<Ref<Script>> snapshot = scripts_;
    for (const auto& s : snapshot)
        if (Script* p = s.TryGet(); p && p->isActiveAndEnabled())
            Guard(p, "OnApplicationPause", [&] { p->OnApplicationPause(paused); });
}

}  // namespace engine
