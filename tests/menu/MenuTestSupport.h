#pragma once
// The menu driven like a player: the game's own assets and start-up, a saved installation made
// as the game makes it, and helpers to read the screens, the list and the saves.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/InputSwitchManager.h"
#include "Scripts/Managers/PopupManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/ScenesManager.h"
#include "Scripts/Menu/MenuElementsHandler.h"
#include "Scripts/Menu/Scroll/LevelCellView.h"
#include "Scripts/Menu/Scroll/LevelScrollerController.h"
#include "Scripts/Parameters/LevelTables.h"
#include "Scripts/Parameters/LevelsParameters.h"
#include "Scripts/TheTransporter.h"
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/headless/HeadlessPrefs.h"
#include "engine/headless/TempFolder.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/PreferenceStores.h"
#include "engine/services/EngineAppServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace menu_test {

// A stand-in for a language whose table this build may not hold yet: the English words under
// the same table profile, so that every order and difficulty works as with the real table.
inline LevelTable StandInTable() { return LevelTables::Get(1); }

// Table overrides for languages without their own table, put back when the test ends.
class StandInTables {
public:
    explicit StandInTables(std::vector<int> languages) {
        for (int lang : languages)
            if (!LevelTables::Has(lang)) overrides_.push_back(std::make_unique<LevelTables::ScopedOverride>(lang, &StandInTable));
    }

private:
    std::vector<std::unique_ptr<LevelTables::ScopedOverride>> overrides_;
};

class MenuWorld : public ::testing::Test {
protected:
    static constexpr int kFps = 60;

    engine::TestServicesOptions services;
    bool developer = false;

    // A platform on the game's assets and this test's data folder (a second call is a later launch).
    engine::HeadlessPlatform& Platform() {
        platform_.reset();
        engine::HeadlessOptions options = engine::HeadlessOptionsWithPrefs(VELMORA_ASSETS_DIR);
        options.dataDirectory = data_->path();
        options.services = services;
        options.developer = developer;
        platform_ = std::make_unique<engine::HeadlessPlatform>(std::move(options));
        return *platform_;
    }

    // A played installation as the game leaves it: launched once, language saved, orders drawn,
    // this version saved. Nothing of the run is kept.
    void Installed(int lang = 1) {
        Platform();
        platform_->StartScene("menu");  // any scene: only the saves are made here
        SaveManager& saves = SaveManager::Instance();
        stores().Plain().SetInt("notFirstLaunch", 1);
        saves.SaveLang(lang);
        LevelsParameters::SetLevelOrder(lang);
        saves.SetCurrentAppVersion();
        platform_.reset();
    }
    void SetProgress(int lang, int day, int progress) {
        ensureStores();
        stores().Secure().SetInt(SaveManager::DayProgressionKey(lang, day), progress);
    }
    void CutOrder(int day, int length) {
        ensureStores();
        auto order = SaveManager::Instance().LoadLevelOrder().at(static_cast<std::size_t>(day));
        order.resize(static_cast<std::size_t>(length));
        engine::PlainIntArray::Write(stores(), SaveManager::LevelOrderKey(day), order);
    }

    // The game from its first scene until `scene` is shown, its transition over and the gate open.
    void Launch(const std::string& scene = "menu") {
        Platform();
        platform_->StartScene("start");
        ASSERT_TRUE(driver().StepUntil([&] { return Shown(scene); }, 200)) << "no " << scene;
    }
    bool Shown(const std::string& scene) {
        return eng().activeSceneName() == scene && !ScenesManager::Instance().animationPlaying && GateOpen();
    }
    // Steps until the gate is open and no slide or transition runs.
    void Settle() {
        ASSERT_TRUE(driver().StepUntil([&] { return GateOpen() && !ScenesManager::Instance().animationPlaying; }, 200));
    }
    void OpenDay(int day) {
        driver().Tap("buttonLevel" + std::to_string(day + 1));
        Settle();
    }

    // --- reading the screens
    engine::Engine& eng() const { return platform_->engine(); }
    engine::ScenarioDriver& driver() const { return platform_->driver(); }
    engine::HeadlessPlatform& platform() const { return *platform_; }
    bool GateOpen() const { return InputSwitchManager::Instance()._controlAuthorized; }
    MenuElementsHandler& Menu() const { return *eng().FindObjectOfType<MenuElementsHandler>(); }
    LevelScrollerController& List() const { return *eng().FindObjectOfType<LevelScrollerController>(); }
    engine::ListView& ListView() const { return eng().FindRequired("levelsList").RequireComponent<engine::ListView>(); }
    float X(const std::string& name) const { return eng().FindRequired(name).transform().localPosition.x; }
    float Fill(const std::string& name) const { return eng().FindRequired(name).RequireComponent<engine::Image>().fillAmount; }
    std::string Text(const std::string& name) const { return driver().Text(name); }
    // The row view showing a level, when it has one.
    LevelCellView* Row(int level) const { return dynamic_cast<LevelCellView*>(ListView().RowAt(level)); }
    // The screen point of a row's centre, offset by `dy` pixels (+ up).
    engine::Vec2 RowPoint(int level, float dy = 0) const {
        engine::Vec2 p = driver().ScreenPointOf(Row(level)->gameObject());
        return {p.x, p.y + dy};
    }
    std::size_t Errors() const { return platform_->log().Count(engine::LogLevel::Error); }
    std::string ErrorLines() const {
        std::string out;
        for (const auto& l : platform_->log().Lines())
            if (l.level == engine::LogLevel::Error) out += l.text + "\n";
        return out;
    }
    bool TransitionTo(const std::string& scene) const {
        ScenesManager& s = ScenesManager::Instance();
        return s.animationPlaying && s.nameSceneAnim == scene;
    }

    // --- saves
    engine::PreferenceStores& stores() const { return *platform_->prefs(); }
    void ensureStores() {
        if (!platform_) {
            Platform();
            platform_->StartScene("menu");
        }
    }

    static bool Near(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
               std::abs(a.a - b.a) < 1e-3f;
    }

    void TearDown() override { platform_.reset(); }

    // A new installation: no saves at all.
    void FreshData() {
        platform_.reset();
        data_ = std::make_unique<engine::TempFolder>("velmora-menu-data-");
    }

    std::unique_ptr<engine::TempFolder> data_ = std::make_unique<engine::TempFolder>("velmora-menu-data-");
    std::unique_ptr<engine::HeadlessPlatform> platform_;
};

}  // namespace menu_test
