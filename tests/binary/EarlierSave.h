// Saves an earlier run left behind, for the tests that start the game on them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "GameBinaryRun.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/SqlitePreferenceStores.h"

namespace binary_test {

// An earlier English save made by this version: every day's order, 42 clues. English has its
// table in every build, so the start-up says nothing of its own.
inline void EarlierSave(const std::filesystem::path& dir) {
    engine::PrefsOptions options;
    options.dataDirectory = dir;
    auto stores = engine::SqlitePreferenceStores::Open(options);
    stores->Plain().SetInt("notFirstLaunch", 1);
    stores->Plain().SetInt("Lang", 1);
    stores->Plain().SetString("AppVersion", VELMORA_VERSION);
    std::vector<int> order(317);
    for (int i = 0; i < 317; ++i) order[static_cast<std::size_t>(i)] = (i * 7) % 317;
    for (int day = 0; day < 7; ++day) engine::PlainIntArray::Write(*stores, "OrderDay" + std::to_string(day), order);
    stores->Secure().SetInt("Clues", 42);
}

// One bad leaf page in the middle of the level orders of `db`.
inline void DamageOnePage(const std::filesystem::path& db) { engine_test::DamageLeafHolding(db, "SavedArray:Int:OrderDay3200"); }

}  // namespace binary_test
