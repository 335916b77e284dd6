// A week of play drawn through the real renderer offscreen (SDL's software drawing), from the
// first launch to the popup that ends the game, played as the headless week plays it. Each
// frame's work (the engine step, the drawing, the present) is timed; the frames over 16.7 ms are
// counted, with the frames that load a scene and those that first draw a sprite or a label at a
// size counted apart. A report: it prints the counts and fails only when the play fails.
//
// Runs under VELMORA_LONG=1 (./test.sh --long), some hours a language.
// VELMORA_DRAWN_LANG=<code> plays another language (default en); VELMORA_DRAWN_DAYS=N stops
// after N days.

#include "../week/WeekTestSupport.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlUiRenderer.h"
#include "engine/sdl/SdlWindow.h"

namespace menu_test {
namespace {

// The comparison in Over is strict, so a frame of exactly 16.7 ms is within the budget.
constexpr double kFrameBudgetMs = 16.7;

// An unset or empty variable gives the fallback. strtol ignores text after the digits and reads a
// word as 0, so "3x" is 3 and VELMORA_LONG=yes counts as not set to run.
long EnvLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// What each frame did, and how long its work took.
class FrameCounts {
public:
    // The values index both kNames and times_, and they number the recorded properties (over_0 to
    // over_2), so a new kind goes before kKinds and needs a name at the same place.
    enum Kind { SceneLoad, FirstDraw, Plain, kKinds };
    static constexpr const char* kNames[kKinds] = {"loading a scene", "first drawing a sprite or label", "other"};

    void Add(Kind kind, double ms) { times_[kind].push_back(ms); }

    // Covers everything added so far, so the report printed after day 3 includes days 1 and 2.
    // Sorting is done on a copy, which leaves the stored times in the order they were drawn.
    std::string Report() const {
        std::ostringstream out;
        out << std::fixed << std::setprecision(2);
        std::size_t frames = 0, over = 0;
        for (const auto& t : times_) {
            frames += t.size();
            over += Over(t);
        }
        out << frames << " frames drawn, " << over << " over " << kFrameBudgetMs << " ms\n";
        for (int k = 0; k < kKinds; ++k) {
            std::vector<double> t = times_[k];
            std::sort(t.begin(), t.end());
            out << "  " << kNames[k] << ": " << t.size() << " frames, " << Over(t) << " over";
            // An empty kind has no percentiles: At would wrap size() - 1 around, and back() needs
            // an element.
            if (!t.empty())
                out << " (p50 " << At(t, 0.5) << " ms, p99 " << At(t, 0.99) << " ms, max " << t.back() << " ms)";
            out << "\n";
        }
        return out.str();
    }
    std::size_t OverCount(Kind kind) const { return Over(times_[kind]); }
    std::size_t Count(Kind kind) const { return times_[kind].size(); }

private:
    static std::size_t Over(const std::vector<double>& t) {
        return static_cast<std::size_t>(std::count_if(t.begin(), t.end(), [](double ms) { return ms > kFrameBudgetMs; }));
    }
    // Picks the sample at rank floor(q * size) of a non-empty, ascending list, without
    // interpolating. With 200 times, p99 is index 198; with 4 times, p50 is index 2, the upper of
    // the two middle ones. The min keeps q = 1 inside the list.
    static double At(const std::vector<double>& sorted, double q) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
    }
    // Each time is kept rather than a running total, because the percentiles need the whole list.
    std::vector<double> times_[kKinds];
};

struct Language {
    const char* code;
    int index;
};
// Looked up by code; what the level tables and the first launch receive is the index field, not
// the place in this list.
constexpr Language kLanguages[] = {{"de", 0}, {"en", 1}, {"es", 2}, {"fr", 3}, {"it", 4},
                                   {"sv", 5}, {"pt", 6}, {"ru", 7}, {"nl", 8}, {"no", 9}};

class DrawnWeekTest : public WeekWorld {};

// The frame runner is installed before the first launch, so the launch is timed along with the
// days. The number of slow frames is printed and recorded but not asserted on.
TEST_F(DrawnWeekTest, FramesOverBudgetAreCountedOverAWeekOfPlay) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "a drawn week is counted in the ordinary build only";
#endif
    if (EnvLong("VELMORA_LONG", 0) == 0) GTEST_SKIP() << "a drawn week plays under VELMORA_LONG=1 (./test.sh --long)";
    const char* wanted = std::getenv("VELMORA_DRAWN_LANG");
    const std::string code = wanted && *wanted ? wanted : "en";
    const auto lang = std::find_if(std::begin(kLanguages), std::end(kLanguages), [&](const Language& l) { return code == l.code; });
    // This must come before lang is dereferenced, since an unknown code leaves it at the end of
    // the list.
    ASSERT_NE(lang, std::end(kLanguages)) << "no language \"" << code << "\"";
    if (!LevelTables::Has(lang->index)) GTEST_SKIP() << "no level table for \"" << code << "\" in this build";
    // Values outside the week are pulled in: 0 or a word plays 1 day, 30 plays 7.
    const int days = static_cast<int>(std::clamp(EnvLong("VELMORA_DRAWN_DAYS", 7), 1L, 7L));

    clueEvery = 37;
    services.locale = engine::LocaleInfo{lang->code, ""};
    Platform();
    engine::AppOptions options;
    options.offscreen = true;
    engine::SdlApp app(options);
    std::string error;
    ASSERT_TRUE(app.Open(&error)) << error;
    // The drawing surface has to match the size the engine was set up with before the two are
    // attached.
    ASSERT_EQ(app.window().viewport().w, platform().engine().settings().screenWidth);
    ASSERT_EQ(app.window().viewport().h, platform().engine().settings().screenHeight);
    app.Attach(eng());

    FrameCounts counts;
    engine::SdlUiRenderer& renderer = app.renderer();
    driver().SetFrameRunner([&] {
        // Both counters are read before the step, so that a difference after the present tells
        // what this frame did.
        const std::uint64_t scenes = eng().sceneLoadCount();
        const std::uint64_t drawn = renderer.sprites().loadCount() + renderer.texts().renderCount();
        const auto started = std::chrono::steady_clock::now();
        eng().Step(engine::HeadlessPlatform::kFrameTicks);
        app.DrawFrame();
        SDL_RenderPresent(app.window().renderer());
        // The clock stops before the frame is sorted into a kind, which keeps the bookkeeping out
        // of the measured time.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // Each frame lands in one kind, and a scene load wins: a frame that loads a scene and also
        // draws ten new sprites counts once, under SceneLoad.
        const FrameCounts::Kind kind = eng().sceneLoadCount() != scenes ? FrameCounts::SceneLoad
                                       : renderer.sprites().loadCount() + renderer.texts().renderCount() != drawn
                                           ? FrameCounts::FirstDraw
                                           : FrameCounts::Plain;
        counts.Add(kind, ms);
    });
    // The runner holds references to locals of this test, while the driver belongs to the fixture
    // and outlives them. Being declared after those locals, this guard is destroyed first, and it
    // also runs on the early returns below.
    struct RunnerReset {
        engine::ScenarioDriver& driver;
        ~RunnerReset() { driver.SetFrameRunner(nullptr); }
    } reset{driver()};

    const auto started = std::chrono::steady_clock::now();
    FirstLaunchToMenu(lang->index);
    // A fatal assertion inside a helper returns from that helper alone, so the test has to look
    // for it and stop here.
    if (HasFatalFailure()) return;
    for (int day = 0; day < days; ++day) {
        SCOPED_TRACE(std::string(lang->code) + " day " + std::to_string(day));
        PlayDayFromMenu(day);
        // Stops on non-fatal failures too, so a day that went wrong is not followed by further
        // days played from a bad state.
        if (HasFailure()) return;
        // Flushed each day so that progress shows during a run of hours. The day printed here
        // counts from 1, the one in the failure trace from 0.
        std::cout << "drawn week " << lang->code << ": day " << day + 1 << " played, " << played.levels << " levels so far; "
                  << counts.Report() << std::flush;
    }
    driver().StepFrames(60);
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60.0;
    // The ending and the level total hold for a full week only: 7 days of 317 levels make 2219. A
    // run cut short by VELMORA_DRAWN_DAYS skips both checks.
    if (days == 7) {
        EXPECT_EQ(PopupManager::Instance().activePanelID, 5);
        EXPECT_EQ(played.levels, 7 * 317);
    }
    EXPECT_EQ(played.rejected, 0);
    EXPECT_EQ(Errors(), 0u) << ErrorLines();
    EXPECT_EQ(eng().callbackErrors(), 0u);
    // Guards the sorting itself: if no scene load was noticed, the split between the kinds would
    // mean nothing.
    EXPECT_GT(counts.Count(FrameCounts::SceneLoad), 0u);

    std::cout << "drawn week " << lang->code << " (" << days << " days, " << played.levels << " levels, " << std::fixed
              << std::setprecision(1) << minutes << " min): " << counts.Report() << std::flush;
    for (int k = 0; k < FrameCounts::kKinds; ++k) {
        const auto kind = static_cast<FrameCounts::Kind>(k);
        RecordProperty(std::string("over_") + std::to_string(k), std::to_string(counts.OverCount(kind)));
    }
}

}  // namespace
}  // namespace menu_test
