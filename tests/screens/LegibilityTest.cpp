// Every text and control the player must read, drawn through the real renderer offscreen, against
// what lies right around it: at least 3:1 (WCAG), in every colour scheme that can show there and
// in every language; where the game's given colours fix both a letter and what is behind it, the
// row records the figure and holds at 1.8. Shapes too: a title clear of the close button, a
// percentage inside its ring, the reward caption off the panel's circles, the clue counter's
// punch on the screen, the gear under the sliding screens, the overlay above everything.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../board/BoardTestSupport.h"
#include "Legibility.h"
#include "Scripts/Managers/ColorsManager.h"
#include "Scripts/Managers/LocalizationManager.h"
#include "Scripts/Menu/MenuElementsHandler.h"
#include "Scripts/Menu/Scroll/LevelScrollerController.h"
#include "Scripts/Parameters/GameParameters.h"
#include "Scripts/Parameters/InterfaceTexts.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UiSystem.h"

namespace {

using legibility::Box;
using legibility::Picture;
using legibility::Reading;

constexpr double kText = 3.0;       // WCAG, large text and controls
constexpr double kGivenPair = 1.8;  // letters whose colour and ground are both given

// Known faults still to mend, as (screen, label): each must still fail somewhere, and leaves the
// list once it holds everywhere.
const std::set<std::pair<std::string, std::string>> kToMend = {};

struct Row {
    std::string screen, scheme, language, label;
    double contrast = 0;  // shapes: 1 holds, 0 fails
    double minimum = kText;
    std::string note;
    bool Holds() const { return contrast >= minimum; }
};

std::string SchemeName(int m) {
    return std::string(GameParameters::colorsListNames.at(static_cast<std::size_t>(m)));
}

class LegibilityTest : public board_test::BoardWorld {
protected:
    void SetUp() override {
        Start();
        engine::AppOptions options;
        options.offscreen = true;
        app_ = std::make_unique<engine::SdlApp>(options);
        std::string error;
        ASSERT_TRUE(app_->Open(&error)) << error;
        app_->Attach(eng());
    }
    void TearDown() override {
        app_.reset();
        BoardWorld::TearDown();
    }

    Picture Grab() {
        app_->DrawFrame();
        SDL_Surface* surface = engine::Screenshot::Capture(app_->window().renderer(), app_->window().viewport());
        Picture picture = legibility::FromSurface(surface);
        SDL_FreeSurface(surface);
        return picture;
    }
    void Save(const std::string& name) {
        if (const char* dir = std::getenv("VELMORA_LEGIBILITY_SHOTS"))
            app_->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    // The element drawn alone in a probe colour: no material, no outline, opaque.
    Picture Probe(engine::Graphic& g, engine::Color probe) {
        if (auto* image = dynamic_cast<engine::Image*>(&g)) {
            const auto material = image->material;
            const engine::Color colour = image->color;
            image->material = nullptr;
            image->color = probe;
            Picture p = Grab();
            image->material = material;
            image->color = colour;
            return p;
        }
        auto& text = dynamic_cast<engine::Text&>(g);
        const engine::Color colour = text.color, outline = text.outlineColor;
        text.color = probe;
        text.outlineColor = engine::Color::Clear();
        Picture p = Grab();
        text.color = colour;
        text.outlineColor = outline;
        return p;
    }
    Reading Measure(engine::Graphic& g) {
        const Picture with = Grab();
        g.SetEnabled(false);
        const Picture without = Grab();
        g.SetEnabled(true);
        return legibility::Read(with, without, Probe(g, engine::Color::White()), Probe(g, engine::Color::Black()));
    }
    template <typename T>
    T& Component(const std::string& name) {
        return driver().Require(name).RequireComponent<T>();
    }

    // The element's rectangle on the screen, pixel rows downward.
    Box ScreenBox(const engine::Graphic& g) {
        const int height = app_->window().viewport().h;
        for (const auto& item : engine::UiSystem::Of(eng()).BuildDrawList(eng())) {
            if (item.graphic != &g) continue;
            Box box;
            for (const auto& [x, y] : {std::pair{item.rect.x, item.rect.y}, {item.rect.xMax(), item.rect.y},
                                       {item.rect.x, item.rect.yMax()}, {item.rect.xMax(), item.rect.yMax()}}) {
                const engine::Vec3 p = item.toScreen.Apply({x, y, 0});
                box.Add(static_cast<int>(std::lround(p.x)), height - static_cast<int>(std::lround(p.y)));
            }
            --box.x1, --box.y1;
            return box;
        }
        return {};
    }
    // Where the element comes in the drawing order; -1 when it is not drawn.
    int DrawIndex(const engine::Graphic& g) {
        const auto items = engine::UiSystem::Of(eng()).BuildDrawList(eng());
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].graphic == &g) return static_cast<int>(i);
        return -1;
    }

    // --- rows
    void Text(const std::string& screen, const std::string& scheme, const std::string& language,
              const std::string& label, engine::Graphic& g, double minimum = kText) {
        const Reading r = Measure(g);
        if (!r.seen) return;  // out of view (scrolled away, masked, off the screen)
        std::ostringstream note;
        note << std::fixed << std::setprecision(0) << "ink (" << r.ink.r << "," << r.ink.g << "," << r.ink.b << ") around ("
             << r.around.r << "," << r.around.g << "," << r.around.b << ")";
        Add({screen, scheme, language, label, r.contrast, minimum, note.str()});
    }
    void Shape(const std::string& screen, const std::string& scheme, const std::string& language,
               const std::string& label, bool holds, const std::string& note) {
        Add({screen, scheme, language, label, holds ? 1.0 : 0.0, 1.0, note});
    }
    // One row per screen, scheme, language and label: the worst reading.
    void Add(const Row& row) {
        const auto key = std::make_tuple(row.screen, row.scheme, row.language, row.label);
        auto it = rows_.find(key);
        if (it == rows_.end() || row.contrast < it->second.contrast) rows_[key] = row;
    }
    double Figure(const std::string& screen, const std::string& scheme, const std::string& label) const {
        double worst = 0;
        for (const auto& [key, row] : rows_)
            if (row.screen == screen && row.scheme == scheme && row.label == label && (worst == 0 || row.contrast < worst))
                worst = row.contrast;
        return worst;
    }

    // Fails on every row under its minimum, except those of the faults still to mend.
    void Verdict() {
        // Every row, for a report: VELMORA_LEGIBILITY_ROWS names the file they are added to.
        if (const char* file = std::getenv("VELMORA_LEGIBILITY_ROWS")) {
            std::ofstream out(file, std::ios::app);
            for (const auto& [key, row] : rows_)
                out << row.screen << "\t" << row.scheme << "\t" << row.language << "\t" << row.label << "\t" << row.contrast
                    << "\t" << (row.Holds() ? "holds" : "FAILS") << "\t" << row.note << "\n";
        }
        std::set<std::pair<std::string, std::string>> screens, failing;
        for (const auto& [key, row] : rows_) {
            screens.insert({row.screen, row.label});
            if (row.Holds()) continue;
            if (kToMend.count({row.screen, row.label})) {
                failing.insert({row.screen, row.label});
                continue;
            }
            std::ostringstream line;
            line << row.screen << ", scheme " << row.scheme << ", language " << row.language << ", " << row.label << ": ";
            if (row.minimum == 1.0)
                line << "fails (" << row.note << ")";
            else
                line << std::fixed << std::setprecision(2) << row.contrast << ":1, under " << row.minimum << ":1 (" << row.note << ")";
            ADD_FAILURE() << line.str();
        }
        for (const auto& entry : kToMend)
            if (screens.count(entry) && !failing.count(entry))
                ADD_FAILURE() << entry.first << ", " << entry.second << " holds now: take it off kToMend";
    }
    void PrintFigures(const std::string& screen, const std::vector<std::string>& schemes,
                      const std::vector<std::string>& labels) const {
        std::cout << "contrast on the " << screen << " (worst of each):\n" << std::left << std::setw(12) << "scheme";
        for (const auto& l : labels) std::cout << std::setw(14) << l;
        std::cout << "\n";
        for (const auto& s : schemes) {
            std::cout << std::setw(12) << s;
            for (const auto& l : labels) {
                std::ostringstream v;
                v << std::fixed << std::setprecision(2) << Figure(screen, s, l);
                std::cout << std::setw(14) << v.str();
            }
            std::cout << "\n";
        }
    }

    // A label's glyphs lie within its rectangle (a pixel of slack), read with its contrast.
    void TextInBox(const std::string& screen, const std::string& scheme, const std::string& language,
                   const std::string& label, engine::Text& text) {
        Text(screen, scheme, language, label, text);
        const Box glyphs = Measure(text).box, own = ScreenBox(text);
        Shape(screen, scheme, language, label + " inside its box",
              glyphs.empty() || (glyphs.x0 >= own.x0 - 1 && glyphs.x1 <= own.x1 + 1 && glyphs.y0 >= own.y0 - 1 && glyphs.y1 <= own.y1 + 1),
              "\"" + text.text + "\" leaves its box");
    }
    static std::string Filled(std::string text, const std::string& value) {
        if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
        return text;
    }
    static std::vector<std::string> Pieces(const std::string& text) {
        std::vector<std::string> out;
        std::stringstream in(text);
        for (std::string piece; std::getline(in, piece, '#');) out.push_back(piece);
        return out;
    }

    // --- colour schemes, painted on the shared materials as a level set-up does
    void Paint(const ColorsManager::ColorSet& scheme, engine::Color letters) {
        ColorsManager& colours = ColorsManager::Instance();
        colours.bg->SetColor("_TopColor", scheme.gradientUp);
        colours.bg->SetColor("_BottomColor", scheme.gradientDown);
        for (auto* m : {&colours.CluesButton, &colours.CluesBackground, &colours.Reset, &colours.Slot, &colours.RegisteredClue})
            (*m)->SetColor("_NewColor", scheme.highlight);
        colours.hlColor = letters;
        if (auto* b = eng().FindObjectOfType<GameElementsHandler>()) {
            b->currentHighlightColor = letters;
            b->RevealFoundSlots();
        }
    }
    std::vector<std::pair<std::string, ColorsManager::ColorSet>> LevelSchemes() {
        std::vector<std::pair<std::string, ColorsManager::ColorSet>> out;
        for (int m = 0; m < GameParameters::colorsCount; ++m)
            out.emplace_back(SchemeName(m), ColorsManager::Instance().GetColorScheme(static_cast<GameParameters::colorsList>(m)));
        return out;
    }

    void Controls(const std::string& screen, const std::string& scheme, std::initializer_list<std::pair<const char*, const char*>> controls) {
        for (const auto& [label, object] : controls) Text(screen, scheme, "-", label, Component<engine::Image>(object));
    }

    // A tile order of the target word that spells no word of the level, the placed tiles first.
    std::vector<engine::GameObject*> WrongOrder() {
        std::vector<engine::GameObject*> free;
        for (auto& ref : board().lettersGoList)
            if (ref->GetComponent<engine::Image>()->raycastTarget) free.push_back(ref.get());
        std::sort(free.begin(), free.end());
        do {
            std::string word = board().registeredWord;
            for (auto* t : free) word += driver().Text(*t);
            const auto& words = board().wordsToFind;
            if (std::find(words.begin(), words.end(), word) == words.end()) return free;
        } while (std::next_permutation(free.begin(), free.end()));
        return {};
    }

    std::unique_ptr<engine::SdlApp> app_;
    std::map<std::tuple<std::string, std::string, std::string, std::string>, Row> rows_;
};

// The board of an ordinary level in each of the fifteen schemes, and of a surprise level: a found
// word in its slots, a clue letter, a wrong word on the first frame after the check, the clue
// counter, the titles and the controls.
TEST_F(LegibilityTest, TheBoardInEverySchemeAndASurpriseLevel) {
    for (const bool surprise : {false, true}) {
        const int level = surprise ? 7 : 0;
        Open(1, 0, level);
        ASSERT_EQ(board().isSurpriseLevel, surprise);
        ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 200));
        TapTiles(board().wordsToFind.at(0));
        ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 300));
        driver().Tap("clues");
        ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput() && board().registeredLetterIndex == 1; }, 120));
        Frames(40);

        auto schemes = LevelSchemes();
        if (surprise) schemes = {{"surprise", ColorsManager::Instance().GetSurpriseColor()}};
        const std::string screen = "board";
        auto each = [&](const std::function<void(const std::string&)>& measure) {
            for (const auto& [name, scheme] : schemes) {
                Paint(scheme, surprise ? engine::Color::White() : scheme.highlight);
                measure(name);
            }
        };
        each([&](const std::string& scheme) {
            for (auto* slot : Slots(0))
                Text(screen, scheme, "en", "found letter", *slot->GetComponentInChildren<engine::Text>(),
                     surprise ? kGivenPair : kText);
            Text(screen, scheme, "en", "clue letter", *board().registeredLetters.at(0)->GetComponentInChildren<engine::Text>());
            Text(screen, scheme, "en", "counter", Component<engine::Text>("cluesNumber"));
            Text(screen, scheme, "en", "gameTitle", Component<engine::Text>("gameTitle"));
            Text(screen, scheme, "en", "gameTitle2", Component<engine::Text>("gameTitle2"));
            Controls(screen, scheme, {{"bulb", "clues"}, {"pill", "clues-nb-bg"}, {"reset", "reset"}, {"settings", "settings"}});
            if (surprise)
                for (auto* tile : Tiles())
                    if (tile->GetComponent<engine::Image>()->raycastTarget)
                        Text(screen, scheme, "en", "surprise tile", *tile->GetComponentInChildren<engine::Text>(), kGivenPair);
            Save("board-" + scheme);
        });

        // The counter's punch, frame by frame to its end, stays on the screen.
        Counter().AnimateButton(0);
        Box reach;
        for (int f = 0; f < 62; ++f) {
            for (const char* part : {"clues", "clues-nb-bg"}) {
                const Box b = ScreenBox(Component<engine::Image>(part));
                reach.Add(b.x0, b.y0);
                reach.Add(b.x1, b.y1);
            }
            Frames(1);
        }
        const auto viewport = app_->window().viewport();
        std::ostringstream reached;
        reached << "reaches x " << reach.x0 << ".." << reach.x1 << ", y " << reach.y0 << ".." << reach.y1 << " of "
                << viewport.w << "x" << viewport.h;
        Shape(screen, surprise ? "surprise" : "any", "-", "counter punch on the screen",
              reach.x0 >= 0 && reach.y0 >= 0 && reach.x1 < viewport.w && reach.y1 < viewport.h, reached.str());

        // A wrong word: the rest of the tiles in an order that spells nothing.
        const auto order = WrongOrder();
        ASSERT_FALSE(order.empty()) << "every order of the tiles is a word";
        for (auto* tile : order) driver().Tap(*tile);
        const engine::Color error = ColorsManager::HexToColor(GameParameters::errorTextColor);
        ASSERT_TRUE(driver().StepUntil([&] { return driver().TextColorOf(*order.back()) == error; }, 120));
        each([&](const std::string& scheme) {
            for (auto* tile : order) Text(screen, scheme, "en", "wrong letter", *tile->GetComponentInChildren<engine::Text>());
            Save("wrong-" + scheme);
        });
        platform_.reset();
        app_.reset();
        if (!surprise) SetUp();
    }
    Verdict();
    std::vector<std::string> names;
    for (int m = 0; m < GameParameters::colorsCount; ++m) names.push_back(SchemeName(m));
    names.push_back("surprise");
    PrintFigures("board", names, {"found letter", "wrong letter", "clue letter", "counter", "bulb", "pill", "reset", "settings"});
}

// The first launch's how-to-play overlay lies over everything the game screen draws.
TEST_F(LegibilityTest, TheOverlayIsDrawnAboveEverything) {
    Open(1, 0, 0, /*firstLaunch=*/true);
    Frames(60);
    const auto& overlay = driver().Require("howtoplaybg");
    const int first = DrawIndex(overlay.RequireComponent<engine::Image>());
    ASSERT_GE(first, 0);
    std::string above;
    const auto items = engine::UiSystem::Of(eng()).BuildDrawList(eng());
    for (std::size_t i = static_cast<std::size_t>(first) + 1; i < items.size(); ++i) {
        const engine::GameObject* go = &items[i].graphic->gameObject();
        // The scene flow's fade lies over every scene.
        if (items[i].canvas && items[i].canvas->gameObject().name().rfind("CanvasScenesChanges", 0) == 0) continue;
        bool under = false;
        for (const engine::GameObject* p = go; p && !under; p = p->parent()) under = p == &overlay;
        if (!under && above.empty()) above = go->name();
    }
    Shape("game screen", "any", "-", "overlay above everything", above.empty(), above + " is drawn over the overlay");
    Save("overlay");
    Verdict();
}

// A tap on the overlay where the clue counter lies behind it closes the overlay and spends nothing.
TEST_F(LegibilityTest, ATapOnTheOverlayOverTheCounterOnlyClosesIt) {
    Open(1, 0, 0, /*firstLaunch=*/true);
    ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 200));
    ASSERT_NE(driver().Find("howtoplaybg"), nullptr);
    driver().TapAt(driver().ScreenPointOf("clues"));
    Frames(30);
    EXPECT_EQ(driver().Find("howtoplaybg"), nullptr);
    EXPECT_EQ(Counter().nbClues, 10);
    EXPECT_EQ(Clues(), 10);
    EXPECT_EQ(board().registeredLetterIndex, 0);
}

// The game screen's texts in every language: the first launch's note, the titles of every day
// (on the lightest and the darkest gradient) and the level-complete panel's words.
TEST_F(LegibilityTest, TheGameScreensTextsInEveryLanguage) {
    PrepareOrders();
    Open(1, 0, 0, /*firstLaunch=*/true);
    ASSERT_TRUE(driver().StepUntil([&] { return board().IsWaitingForInput(); }, 200));
    LocalizationManager& texts = LocalizationManager::Instance();
    auto languages = [&](const std::function<void(const std::string&)>& each) {
        for (int lang = 0; lang < InterfaceTexts::kLanguageCount; ++lang) {
            SaveManager::Instance().SaveLang(lang);
            each(std::string(InterfaceTexts::languageCodes.at(static_cast<std::size_t>(lang))));
        }
        SaveManager::Instance().SaveLang(1);
    };
    languages([&](const std::string& code) {
        for (const char* label : {"howtoplaytxt1", "howtoplaytxt2"}) {
            auto& text = Component<engine::Text>(label);
            text.text = texts.GetFieldLocalized(label);
            TextInBox("how-to-play note", "any", code, label, text);
        }
    });
    driver().Tap("howtoplaybg");
    Frames(5);
    auto& title = Component<engine::Text>("gameTitle");
    auto& title2 = Component<engine::Text>("gameTitle2");
    for (const int m : {static_cast<int>(GameParameters::colorsList::amber), static_cast<int>(GameParameters::colorsList::brown)}) {
        const auto scheme = ColorsManager::Instance().GetColorScheme(static_cast<GameParameters::colorsList>(m));
        Paint(scheme, scheme.highlight);
        languages([&](const std::string& code) {
            for (int d = 1; d <= 7; ++d) {
                title.text = texts.GetFieldLocalized("day" + std::to_string(d) + "text") + " " +
                             texts.GetFieldLocalized("coffee" + std::to_string(d));
                TextInBox("board", SchemeName(m), code, "gameTitle", title);
            }
            for (const std::string& level : {Filled(texts.GetFieldLocalized("levelGenericText"), "288/288"),
                                             texts.GetFieldLocalized("supriseLevelGenericText")}) {
                title2.text = level;
                TextInBox("board", SchemeName(m), code, "gameTitle2", title2);
            }
        });
    }

    // The panel of a solved level, its words faded in.
    platform_.reset();
    app_.reset();
    SetUp();
    PrepareOrders();
    FullyFound(1, 0, 1);
    Open(1, 0, 1);
    At(2.45);
    languages([&](const std::string& code) {
        auto& praise = Component<engine::Text>("panelNextCoffeeText");
        for (const std::string& piece : Pieces(texts.GetFieldLocalized("panelCoffeeText"))) {
            praise.text = piece;
            TextInBox("level-complete panel", "any", code, "panelNextCoffeeText", praise);
        }
        auto& finished = Component<engine::Text>("panelNextFinishedText");
        for (int d = 1; d <= 7; ++d) {
            finished.text = Filled(texts.GetFieldLocalized("panelFinishedText"), texts.GetFieldLocalized("day" + std::to_string(d) + "text") +
                                                                                      " " + texts.GetFieldLocalized("coffee" + std::to_string(d)));
            TextInBox("level-complete panel", "any", code, "panelNextFinishedText", finished);
        }
    });
    Verdict();
}

// The level-complete panel, and the bonus panel of a first surprise level on each day (the
// reward's number takes the day's colour).
TEST_F(LegibilityTest, TheLevelCompletePanelAndTheBonusPanel) {
    PrepareOrders();
    FullyFound(1, 0, 7);
    Open(1, 0, 7);
    At(2.45);
    for (const char* label : {"panelNextCoffeeText", "panelNextFinishedText"})
        Text("level-complete panel", "any", "en", label, Component<engine::Text>(label));
    Save("panel");
    At(4.6);
    Save("panel-bonus");
    for (int day = 0; day < 7; ++day) {
        const engine::Color filament = ColorsManager::HexToColor(GameParameters::daysFilamentColors.at(static_cast<std::size_t>(day)));
        Component<engine::Text>("panelNextCluesNumberText").color = filament;
        Text("bonus panel", "day " + std::to_string(day), "en", "panelNextCluesNumberText",
             Component<engine::Text>("panelNextCluesNumberText"));
    }
    // The reward's caption lies wholly inside or wholly outside each circle of the panel.
    auto& caption = Component<engine::Text>("panelNextCluesText");
    Text("bonus panel", "any", "en", "panelNextCluesText", caption);
    for (int lang = 0; lang < InterfaceTexts::kLanguageCount; ++lang) {
        SaveManager::Instance().SaveLang(lang);
        caption.text = LocalizationManager::Instance().GetFieldLocalized("panelCluesText");
        const Box glyphs = Measure(caption).box;
        const Box panel = ScreenBox(Component<engine::Image>("panelNextBackground"));
        std::ifstream svg(std::string(VELMORA_ASSETS_DIR) + "/Sprites/panelnext.svg");
        const std::string art((std::istreambuf_iterator<char>(svg)), {});
        const std::regex circle(R"re(<circle cx="([0-9.]+)" cy="([0-9.]+)" r="([0-9.]+)")re");
        std::string crossed;
        for (auto it = std::sregex_iterator(art.begin(), art.end(), circle); it != std::sregex_iterator(); ++it) {
            const double unit = panel.width() / 320.0;
            const double cx = panel.x0 + std::stod((*it)[1]) * unit, cy = panel.y0 + std::stod((*it)[2]) * unit,
                         r = std::stod((*it)[3]) * unit;
            int inside = 0;
            for (const auto& [x, y] : {std::pair{glyphs.x0, glyphs.y0}, {glyphs.x1, glyphs.y0}, {glyphs.x0, glyphs.y1}, {glyphs.x1, glyphs.y1}})
                inside += std::hypot(x - cx, y - cy) < r;
            // Below the circle's centre the caption's far corners may lie outside while its
            // lower edge's middle is inside: test that point too.
            const bool middleInside = std::hypot((glyphs.x0 + glyphs.x1) / 2.0 - cx, glyphs.y1 - cy) < r ||
                                      std::hypot((glyphs.x0 + glyphs.x1) / 2.0 - cx, glyphs.y0 - cy) < r;
            if ((inside != 0 && inside != 4) || (inside == 0 && middleInside)) crossed += " r=" + std::string((*it)[3]);
        }
        Shape("bonus panel", "any", InterfaceTexts::languageCodes.at(static_cast<std::size_t>(lang)).data(),
              "panelNextCluesText off the circles", crossed.empty(), "crosses the rim of the circle" + crossed);
    }
    Verdict();
}

// The days screen with a finished day, a slide to its list and back, and every popup, in every
// language, in the menu's scheme.
TEST_F(LegibilityTest, TheMenuScreensAndEveryPopupInEveryLanguage) {
    PrepareOrders();
    SaveManager::Instance().SaveDayProgression(1, 0, TheTransporter::Instance().GetDayLevelsCount(0));
    ASSERT_TRUE(driver().StepUntil([&] { return eng().activeSceneName() == "menu" && GateOpen(); }, 200));
    MenuElementsHandler::Instance().SetDaysProgress();
    Frames(5);
    const std::string scheme = "menu";
    // A percentage wholly inside its ring's opening.
    auto inRing = [&](const std::string& screen, const char* label, const char* ring) {
        const Box glyphs = Measure(Component<engine::Text>(label)).box;
        const Box r = ScreenBox(Component<engine::Image>(ring));
        const double cx = (r.x0 + r.x1 + 1) / 2.0, cy = (r.y0 + r.y1 + 1) / 2.0;
        const double opening = r.width() / 2.0 * 96.0 / 128.0;  // the ring sprites' inner radius
        bool inside = true;
        for (const auto& [x, y] : {std::pair{glyphs.x0, glyphs.y0}, {glyphs.x1 + 1, glyphs.y0}, {glyphs.x0, glyphs.y1 + 1}, {glyphs.x1 + 1, glyphs.y1 + 1}})
            inside &= std::hypot(x - cx, y - cy) <= opening;
        std::ostringstream note;
        note << "\"" << Component<engine::Text>(label).text << "\" " << glyphs.width() << " px wide in an opening of "
             << std::lround(2 * opening) << " px";
        Shape(screen, scheme, "-", std::string(label) + " inside its ring", inside, note.str());
    };
    const Picture before = Grab();
    Save("days");
    inRing("days screen", "textprogress1", "border1");
    Controls("days screen", scheme, {{"bulb", "clues"}, {"pill", "clues-nb-bg"}, {"settings", "settings"}});
    Text("days screen", scheme, "-", "counter", Component<engine::Text>("cluesNumber"));
    for (int lang = 0; lang < InterfaceTexts::kLanguageCount; ++lang) {
        const std::string code(InterfaceTexts::languageCodes.at(static_cast<std::size_t>(lang)));
        SaveManager::Instance().SaveLang(lang);
        LocalizationManager::Instance().SetSceneLocalized();
        Frames(1);
        for (int d = 1; d <= 7; ++d)
            for (const std::string& label : {"day" + std::to_string(d) + "text", "coffee" + std::to_string(d), "textprogress" + std::to_string(d)})
                TextInBox("days screen", scheme, code, label, Component<engine::Text>(label));
        TextInBox("days screen", scheme, code, "menuTitle", Component<engine::Text>("menuTitle"));
    }
    SaveManager::Instance().SaveLang(1);
    LocalizationManager::Instance().SetSceneLocalized();

    // The slide to Monday's list: the gear never lies over the list's title or ring.
    auto& gear = Component<engine::Image>("settings");
    driver().Press("buttonLevel1");
    driver().Release();
    std::string over;
    for (int f = 0; f < 30; ++f) {
        for (const char* part : {"levelsTitle", "levelsTitle2", "progressdayBack", "textprogressday"}) {
            auto& g = *driver().Require(part).GetComponent<engine::Graphic>();
            if (ScreenBox(gear).Overlaps(ScreenBox(g)) && DrawIndex(gear) > DrawIndex(g) && over.empty())
                over = std::string("the gear is drawn over ") + part + " on frame " + std::to_string(f);
        }
        Frames(1);
    }
    Shape("list", scheme, "-", "gear under the sliding screens", over.empty(), over);
    Frames(10);
    Save("list");
    inRing("list", "textprogressday", "progressday-bg");
    for (int lang = 0; lang < InterfaceTexts::kLanguageCount; ++lang) {
        const std::string code(InterfaceTexts::languageCodes.at(static_cast<std::size_t>(lang)));
        SaveManager::Instance().SaveLang(lang);
        LocalizationManager::Instance().SetSceneLocalized();
        for (int day = 0; day < 7; ++day) {
            MenuElementsHandler::Instance().SetTitle(day);
            for (const char* label : {"levelsTitle", "levelsTitle2"})
                TextInBox("list", scheme, code, label, Component<engine::Text>(label));
        }
        MenuElementsHandler::Instance().SetTitle(0);
        LevelScrollerController::Instance().LoadData(0);
        Frames(2);
        TextInBox("list", scheme, code, "textprogressday", Component<engine::Text>("textprogressday"));
        for (auto* row : driver().FindAll("LevelCellView(Clone)")) {
            if (ScreenBox(*row->GetComponent<engine::Image>()).y1 > 1200) continue;
            for (const char* label : {"levelName", "levelDetails"})
                for (auto* t : driver().FindAll(label))
                    if (t->parent() == row) TextInBox("list", scheme, code, label, *t->GetComponent<engine::Text>());
        }
    }
    SaveManager::Instance().SaveLang(1);
    LocalizationManager::Instance().SetSceneLocalized();
    MenuElementsHandler::Instance().SetTitle(0);
    LevelScrollerController::Instance().LoadData(0);
    Frames(2);

    // Back: the days screen stands where it stood.
    driver().Tap("prevDetect");
    Frames(40);
    const Picture after = Grab();
    int moved = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const auto a = before.At(x, y), b = after.At(x, y);
            moved += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
        }
    Shape("days screen", scheme, "-", "after a slide", moved == 0, std::to_string(moved) + " pixels differ from before the slide");

    // Every popup panel in every language.
    PopupManager& popup = Popup();
    const std::map<int, std::string> titles = {{0, "settingsTitle"}, {1, "langTitle"}, {3, "ratePanelTitleText"},
                                               {4, "rateBisPanelTitleText"}, {5, "goVelmoraPanelTitleText"}};
    const char* panels[] = {"panelSettings", "panelLang", "", "panelRate", "panelRateBis", "panelGoVelmora"};
    for (const auto& [id, title] : titles) {
        for (int lang = 0; lang < InterfaceTexts::kLanguageCount; ++lang) {
            const std::string code(InterfaceTexts::languageCodes.at(static_cast<std::size_t>(lang)));
            SaveManager::Instance().SaveLang(lang);
            TheTransporter::Instance().SetLang(lang);
            popup.SetPanel(id);
            if (!popup.isShown()) {
                popup.ShowPopup(398);
                Frames(45);
            }
            Frames(1);
            const std::string screen = "popup " + std::to_string(id);
            std::vector<engine::Text*> texts;
            driver().Require(panels[id]).GetComponentsInChildren(texts);
            for (auto* t : texts) {
                if (ScreenBox(*t).y0 < 0 || !t->gameObject().activeInHierarchy()) continue;
                TextInBox(screen, scheme, code, t->gameObject().name(), *t);
            }
            auto& label = Component<engine::Text>(title);
            const Box glyphs = Measure(label).box, own = ScreenBox(label);
            const Box close = ScreenBox(Component<engine::Image>("panelPopupClose"));
            Shape(screen, scheme, code, title + " clear of the close button", !glyphs.Overlaps(close),
                  "\"" + label.text + "\" meets the close button");
            Shape(screen, scheme, code, title + " inside its box",
                  glyphs.y0 >= own.y0 - 1 && glyphs.y1 <= own.y1 + 1 && glyphs.x0 >= own.x0 - 1 && glyphs.x1 <= own.x1 + 1,
                  "\"" + label.text + "\" leaves its box");
            if (lang == 1 || lang == 0 || lang == 9) Save("popup-" + std::to_string(id) + "-" + code);
        }
    }
    Verdict();
}

}  // namespace
