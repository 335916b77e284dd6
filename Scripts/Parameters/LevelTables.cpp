/*
 * Keeps one slot per language with its builder, the cached table and a build counter. Builders are
 * registered first, often from static initialisers; Get then runs a builder when its slot holds no
 * table and returns the cached one afterwards. ScopedOverride swaps the builder and drops the
 * cache, so a reference obtained from Get must not be used across its start or end.
 */
#include "Scripts/Parameters/LevelTables.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace {
constexpr int kLanguageCount = 10;

struct Slot {
    LevelTables::Builder builder = nullptr;
    std::unique_ptr<LevelTable> table;
    int builds = 0;
};

std::array<Slot, kLanguageCount>& Slots() {
    // A function-local static exists as soon as it is first used, so Register works whatever order
    // the source files are initialised in.
    static std::array<Slot, kLanguageCount> slots;
    return slots;
}
}  // namespace

bool LevelTables::Register(int languageIndex, Builder builder) {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) return false;
    Slots()[static_cast<std::size_t>(languageIndex)].builder = builder;
    return true;
}

bool LevelTables::Has(int languageIndex) {
    return languageIndex >= 0 && languageIndex < kLanguageCount &&
           Slots()[static_cast<std::size_t>(languageIndex)].builder != nullptr;
}

LevelTable LevelTables::BuildFresh(int languageIndex) {
    return Has(languageIndex) ? Slots()[static_cast<std::size_t>(languageIndex)].builder() : LevelTable{};
}

const LevelTable& LevelTables::Get(int languageIndex) {
    static const LevelTable empty;
    if (!Has(languageIndex)) {
        engine::Log::Error("No level table for language " + std::to_string(languageIndex));
        return empty;
    }
    Slot& slot = Slots()[static_cast<std::size_t>(languageIndex)];
    // Built whole before it is published, so no reader sees a partial table.
    if (!slot.table) {
        slot.table = std::make_unique<LevelTable>(slot.builder());
        ++slot.builds;
    }
    return *slot.table;
}

LevelTables::ScopedOverride::ScopedOverride(int languageIndex, Builder builder) : languageIndex_(languageIndex) {
    // at() throws for an index outside 0 to 9, including a negative one, which converts to a huge
    // size. The destructor then never runs, so it can index without a check.
    Slot& slot = Slots().at(static_cast<std::size_t>(languageIndex));
    previous_ = slot.builder;
    slot.builder = builder;
    slot.table.reset();
}

LevelTables::ScopedOverride::~ScopedOverride() {
    Slot& slot = Slots()[static_cast<std::size_t>(languageIndex_)];
    slot.builder = previous_;
    slot.table.reset();
}

int LevelTables::BuildCount(int languageIndex) {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) return 0;
    // Dropping a table does not reset the counter, so a rebuild after an override raises it
    // further.
    return Slots()[static_cast<std::size_t>(languageIndex)].builds;
}
