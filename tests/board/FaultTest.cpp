// The board's sound behaviour where a plain reading would go wrong: its own phase against early
// gates, clue checks, placed clue letters that stop popping, the gift paid once and closing
// only its own panel, unmatched surprise letters, and steps whose saves stand or fall together.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <variant>

#include "BoardTestSupport.h"
#include "engine/core/Input.h"

namespace {

using board_test::BoardWorld;
using engine::Color;
using Phase = GameElementsHandler::BoardPhase;

class FaultTest : public BoardWorld {
protected:
    // The order of calls matters: PutEntryAt swaps inside saved orders, so these must exist first,
    // and Open must come last to load the swapped entry. The level has two words and deals three
    // tiles.
    void OpenCat() {
        PrepareOrders();
        PutEntryAt(0, 0, 0);
        Open(1, 0, 0);
    }
    int StorePages() const {
        int n = 0;
        // rfind with position 0 can match only at the start, so this counts the addresses with
        // that prefix.
        for (const auto& url : platform().urls().opened()) n += url.rfind("market://", 0) == 0;
        return n;
    }
};

TEST_F(FaultTest, EarlyGateNeitherDealsTwiceNorCharges) {
    struct Case {
        const char* name;
        bool fullyFound;
    };
    // Start builds a new platform on the same data folder, so the second pass is a later launch on
    // the first one's saves.
    for (const Case c : {Case{"fresh level", false}, Case{"entered fully found", true}}) {
        SCOPED_TRACE(c.name);
        Start();
        PrepareOrders();
        PutEntryAt(0, 0, 0);
        if (c.fullyFound) FullyFound(1, 0, 0);
        Open(1, 0, 0);
        // This is frame 31 after the board's first (0.52 * 60 + 0.5, cut to a whole number): the
        // gate is open, but the board is not yet waiting for input.
        At(0.52);
        ASSERT_TRUE(GateOpen());  // the scene's fade has ended
        driver().Tap("reset");
        driver().Tap("clues");
        EXPECT_EQ(Clues(), 10);
        // Only the fresh level is checked here, because FullyFound itself has written progress for
        // the other case.
        EXPECT_FALSE(HasProgress(1, 0, 0) && !c.fullyFound);
        if (c.fullyFound) {
            EXPECT_EQ(board().phase(), Phase::Completing);
            // A completing board has no deal to wait for, so the checks below are for the fresh
            // level alone.
            continue;
        }
        At(1.1);
        EXPECT_TRUE(board().IsWaitingForInput());
        const auto dealt = Tiles();
        EXPECT_EQ(dealt.size(), 3u);
        At(1.8);
        EXPECT_TRUE(board().IsWaitingForInput());
        // The vectors hold object pointers, so equality means the very same tiles and not just the
        // same letters. The wait up to 1.8 leaves time for a second deal to show.
        EXPECT_EQ(Tiles(), dealt);
        EXPECT_TRUE(board().registeredLetters.empty());
    }
}

TEST_F(FaultTest, ClueChargesOnlyForADealtLetter) {
    OpenCat();
    At(1.1);
    // Every word found (no target) or the letter's tile gone: nothing is charged.
    board().wordsProgression = {50, 50};
    driver().Tap("clues");
    EXPECT_EQ(Clues(), 10);
    // With progress back at zero there is a target word again, so the second tap can be refused
    // only because its tile is gone.
    board().wordsProgression = {0, 0};
    board().DestroyLetters();
    Frames(1);
    driver().Tap("clues");
    EXPECT_EQ(Clues(), 10);
    EXPECT_FALSE(HasProgress(1, 0, 0));
}

TEST_F(FaultTest, PlacedClueLettersStopPopping) {
    // English 1162: 13 letters; 12 clue letters of word 0 saved.
    PrepareOrders();
    PutEntryAt(1162, 0, 1);
    const auto words = TheTransporter::Instance().GetLevel(0, 1);
    ASSERT_EQ(words.at(0).size(), 13u);
    std::vector<int> progress(words.size(), 0);
    // Small values count the clue letters placed in a word, while 50 marks it as found. With 12 of
    // 13 placed the word is still open, so the board must restore the letters without completing
    // it.
    progress[0] = 12;
    secure().SetIntArray(SaveManager::ProgressionWordsKey(1, 0, 1), progress);
    Open(1, 0, 1);
    At(2.5);
    ASSERT_EQ(board().registeredLetters.size(), 12u);
    // A placed tile rests at 0.45 * 0.7 = 0.315. A tile still popping would be off this value at
    // some moment, hence the tight tolerance.
    const float expected = 0.45f * 0.7f;
    for (auto& tile : board().registeredLetters) {
        EXPECT_NEAR(tile->transform().localScale.x, expected, 1e-4f) << driver().Text(*tile);
        EXPECT_NEAR(tile->transform().localScale.y, expected, 1e-4f);
    }
    // Restoring saved clue letters costs nothing; the count stays at its default of 10.
    EXPECT_EQ(Clues(), 10);
}

TEST_F(FaultTest, GiftPaysOncePerShowing) {
    OpenRateBis();
    At(3.88);  // the popup's fade has opened the gate; the deal shuts it at 3.917
    ASSERT_TRUE(GateOpen());
    driver().Tap("buttonRateBisGreen");
    // The gift adds 5 to the default 10.
    EXPECT_EQ(Clues(), 15);
    At(5.2);
    ASSERT_TRUE(GateOpen());  // the deal reopened it under the gift
    ASSERT_TRUE(Popup().isShown());
    // The gate and the popup were both asserted open just above, so a closed gate cannot be what
    // stops this second tap: the gift itself must refuse to pay again.
    driver().Tap("buttonRateBisGreen");
    EXPECT_EQ(Clues(), 15);
    EXPECT_EQ(Events("Rate Bis"), 1);
    EXPECT_EQ(StorePages(), 1);
}

TEST_F(FaultTest, GiftTimerClosesOnlyItsOwnPanel) {
    OpenRateBis();
    At(3.9);
    driver().Tap("buttonRateBisGreen");
    At(3.9 + 1.0);
    // Closes the gift's panel one second after the tap, while its timer is still pending.
    driver().PressKey(engine::Key::Escape);
    EXPECT_FALSE(Popup().isShown());
    At(3.9 + 2.0);
    ASSERT_TRUE(GateOpen());
    driver().Tap("settings");
    ASSERT_TRUE(Popup().isShown());
    // The settings opened 2.0 seconds after the gift tap and are checked at 4.7. The test has
    // force only while the gift's timer runs out between these two moments; a changed delay needs
    // changed times here.
    At(3.9 + 4.7);
    EXPECT_TRUE(Popup().isShown());
    EXPECT_EQ(Popup().GetActivePanelID(), 0);
    EXPECT_TRUE(GateOpen());
    EXPECT_EQ(Clues(), 15);
}

TEST_F(FaultTest, SurpriseLetterWithoutAMatchTakesItsPositionsColour) {
    struct Case {
        WordSet words;
        std::vector<int> word1;  // indexes into word 0's colours
    };
    // Each index tells which colour of word 0 a letter of word 1 takes. In AAB the first A takes
    // 0, the second A takes the other A at 2, and B takes 1. In ABC the C has no match in ABA, so
    // it takes the colour of its own position, 2.
    const Case cases[] = {{{"ABA", "AAB"}, {0, 2, 1}}, {{"ABA", "ABC"}, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[1]);
        Start();
        PrepareOrders();
        LevelTable table;
        // The callback runs after Prepare has filled the orders and before the scene loads, the
        // one moment when the words can be exchanged for this level.
        Open(1, 0, 7, false, [&] {
            TheTransporter& play = TheTransporter::Instance();
            // A copy is edited and the pointer moved to it, which leaves the shared table
            // unchanged for the next case.
            table = *play.wordsDBstring;
            table.at(static_cast<std::size_t>(play.levelsOrder.at(0).at(7))) = c.words;
            play.wordsDBstring = &table;
        });
        ASSERT_TRUE(board().isSurpriseLevel);
        const auto& colours = board().supriseLettersColors;
        ASSERT_EQ(colours.size(), 2u);
        for (std::size_t p = 0; p < 3; ++p) ExpectColor(colours[1][p], colours[0][static_cast<std::size_t>(c.word1[p])]);
        EXPECT_EQ(eng().callbackErrors(), 0u);
        At(1.1);
        // The tiles spell word 0 in both cases, even where word 1 has a letter that word 0 lacks.
        EXPECT_EQ(TileLetters(), "ABA");
        platform_.reset();  // before the table goes
    }
}

// Stores whose writes to one key fail: inside a transaction scope the whole scope is then
// dropped, as the real stores roll back; reads see the scope's own writes.
class FailingStores final : public engine::PreferenceStores {
public:
    // Both views receive *this before construction has ended, which works because they only store
    // the reference and first use it on a later call.
    explicit FailingStores(std::unique_ptr<engine::PreferenceStores> inner) : inner_(std::move(inner)), plain_(*this), secure_(*this) {}
    engine::PlainPrefs& Plain() override { return plain_; }
    engine::SecurePrefs& Secure() override { return secure_; }
    void BeginTransaction() override {
        // Only the outermost scope resets the failure, so a nested Begin cannot wipe out one that
        // has already happened.
        if (depth_++ == 0) failed_ = false;
    }
    void EndTransaction() override {
        // Inner ends only count down. For Begin, Begin, End, End the depth goes 1, 2, 1, 0, and
        // the queued writes are replayed or dropped at the last step.
        if (--depth_ > 0) return;
        if (!failed_)
            for (auto& op : ops_) op();
        ops_.clear();
        overlay_.clear();
    }
    // Compared by name alone, so a match fails in the plain and the secure store alike.
    std::string failKey;

private:
    // Marks a key deleted inside the open scope. It differs from having no entry, which sends the
    // read on to the inner stores, where the key may still exist.
    struct Deleted {};
    using Value = std::variant<int, std::string, std::vector<int>, Deleted>;
    // Outside a scope a write is applied at once or not at all. Inside one even the failing write
    // goes into the overlay, so the code under test reads its own value back until the scope ends
    // and everything is dropped.
    bool Write(bool secure, std::string_view key, Value value, std::function<void()> apply) {
        const bool fails = key == failKey;
        if (depth_ == 0) {
            if (!fails) apply();
            return !fails;
        }
        if (fails) failed_ = true;
        overlay_[{secure, std::string(key)}] = std::move(value);
        ops_.push_back(std::move(apply));
        return !fails;
    }
    // Null means that the scope has not touched the key and the inner stores must answer. The
    // pointer leads into the overlay, so use it before the next write or the end of the scope.
    const Value* Pending(bool secure, std::string_view key) const {
        auto it = overlay_.find({secure, std::string(key)});
        return it == overlay_.end() ? nullptr : &it->second;
    }
    struct P final : engine::PlainPrefs {
        explicit P(FailingStores& o) : o(o) {}
        FailingStores& o;
        engine::PlainPrefs& in() { return o.inner_->Plain(); }
        int GetInt(std::string_view k, int d) override {
            // A pending deletion, or a pending value of another type, reads as the default.
            if (auto* v = o.Pending(false, k)) return std::holds_alternative<int>(*v) ? std::get<int>(*v) : d;
            return in().GetInt(k, d);
        }
        // The key is copied into the lambda because the write may run only at EndTransaction, when
        // the caller's string_view could be dangling.
        void SetInt(std::string_view k, int v) override { o.Write(false, k, v, [this, key = std::string(k), v] { in().SetInt(key, v); }); }
        std::string GetString(std::string_view k, std::string_view d) override {
            if (auto* v = o.Pending(false, k)) return std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(d);
            return in().GetString(k, d);
        }
        void SetString(std::string_view k, std::string_view v) override {
            o.Write(false, k, std::string(v), [this, key = std::string(k), val = std::string(v)] { in().SetString(key, val); });
        }
        bool HasKey(std::string_view k) override {
            if (auto* v = o.Pending(false, k)) return !std::holds_alternative<Deleted>(*v);
            return in().HasKey(k);
        }
        void DeleteKey(std::string_view k) override { o.Write(false, k, Deleted{}, [this, key = std::string(k)] { in().DeleteKey(key); }); }
    };
    struct S final : engine::SecurePrefs {
        explicit S(FailingStores& o) : o(o) {}
        FailingStores& o;
        engine::SecurePrefs& in() { return o.inner_->Secure(); }
        int GetInt(std::string_view k, int d) override {
            if (auto* v = o.Pending(true, k)) return std::holds_alternative<int>(*v) ? std::get<int>(*v) : d;
            return in().GetInt(k, d);
        }
        void SetInt(std::string_view k, int v) override { o.Write(true, k, v, [this, key = std::string(k), v] { in().SetInt(key, v); }); }
        std::string GetString(std::string_view k, std::string_view d) override {
            if (auto* v = o.Pending(true, k)) return std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(d);
            return in().GetString(k, d);
        }
        void SetString(std::string_view k, std::string_view v) override {
            o.Write(true, k, std::string(v), [this, key = std::string(k), val = std::string(v)] { in().SetString(key, val); });
        }
        std::vector<int> GetIntArray(std::string_view k, int size, int fill) override {
            // size and fill shape only the default array; a pending array comes back at its own
            // length.
            if (auto* v = o.Pending(true, k))
                return std::holds_alternative<std::vector<int>>(*v) ? std::get<std::vector<int>>(*v) : std::vector<int>(static_cast<std::size_t>(size), fill);
            return in().GetIntArray(k, size, fill);
        }
        void SetIntArray(std::string_view k, const std::vector<int>& v) override {
            o.Write(true, k, v, [this, key = std::string(k), v] { in().SetIntArray(key, v); });
        }
        bool HasKey(std::string_view k) override {
            if (auto* v = o.Pending(true, k)) return !std::holds_alternative<Deleted>(*v);
            return in().HasKey(k);
        }
        void DeleteKey(std::string_view k) override { o.Write(true, k, Deleted{}, [this, key = std::string(k)] { in().DeleteKey(key); }); }
        void DeleteAll() override { in().DeleteAll(); }
    };

    std::unique_ptr<engine::PreferenceStores> inner_;
    P plain_;
    S secure_;
    int depth_ = 0;
    bool failed_ = false;
    // Replayed in the order of the calls, so the last of several writes to one key wins.
    std::vector<std::function<void()>> ops_;
    // The bool is true for the secure store, which keeps equal key names in the two stores apart.
    std::map<std::pair<bool, std::string>, Value> overlay_;
};

class AtomicStepTest : public FaultTest {
protected:
    AtomicStepTest() {
        // Set in the constructor because Start reads it. Each Start calls it again, so failing_
        // follows the stores of the newest platform.
        wrapStores = [this](std::unique_ptr<engine::PreferenceStores> inner) {
            auto failing = std::make_unique<FailingStores>(std::move(inner));
            failing_ = failing.get();
            return failing;
        };
    }
    // Not owned: the platform holds the stores, so this is null before the first Start and must
    // not be used after the platform is reset.
    FailingStores* failing_ = nullptr;
};

TEST_F(AtomicStepTest, ClueSavesBothOrNeither) {
    const std::string progress = SaveManager::ProgressionWordsKey(1, 0, 0);
    for (const std::string& fail : {std::string("Clues"), progress, std::string()}) {
        SCOPED_TRACE("failing " + fail);
        Start();
        OpenCat();
        At(1.1);
        // Set only once the board is open, so that the saves made while opening go through and the
        // failure hits the clue step alone.
        failing_->failKey = fail;
        driver().Tap("clues");
        failing_->failKey.clear();
        const bool saved = fail.empty();
        EXPECT_EQ(Clues(), saved ? 9 : 10);
        EXPECT_EQ(HasProgress(1, 0, 0), saved);
        // The data folder outlives the platform, so the saves are wiped to let the next pass begin
        // with 10 clues and no progress.
        secure().DeleteAll();
    }
}

TEST_F(AtomicStepTest, CompletionAndRewardStandTogether) {
    const std::string progress = SaveManager::ProgressionWordsKey(1, 0, 18);
    const std::string day = SaveManager::DayProgressionKey(1, 0);
    for (const std::string& fail : {progress, day, std::string("Clues"), std::string()}) {
        SCOPED_TRACE("failing " + fail);
        Start();
        PrepareOrders();
        FullyFound(1, 0, 18);
        // FullyFound has to write first, as one case fails that very key. The failure must be in
        // place before Open, because the completion already runs on the board's first frame.
        failing_->failKey = fail;
        Open(1, 0, 18);
        failing_->failKey.clear();
        const bool saved = fail.empty();
        // Completion removes the level's progress, moves the day from 0 to 19 (level 18 plus one)
        // and pays 2 clues. If one of these writes fails, all three values stay as they were.
        EXPECT_EQ(HasProgress(1, 0, 18), !saved);
        EXPECT_EQ(DayProgress(1, 0), saved ? 19 : 0);
        EXPECT_EQ(Clues(), saved ? 12 : 10);
        secure().DeleteAll();
    }
}

TEST_F(AtomicStepTest, GiftRewardAndRatingStandTogether) {
    for (const std::string& fail : {std::string("Clues"), std::string("GameRated"), std::string()}) {
        SCOPED_TRACE("failing " + fail);
        Start();
        OpenRateBis();
        At(4.5);
        failing_->failKey = fail;
        driver().Tap("buttonRateBisGreen");
        failing_->failKey.clear();
        const bool saved = fail.empty();
        EXPECT_EQ(Clues(), saved ? 15 : 10);
        // The rating must not be marked without the 5 clues, or the clues paid without the mark.
        EXPECT_EQ(secure().GetInt("GameRated", 0), saved ? 1 : 0);
        secure().DeleteAll();
    }
}

}  // namespace
