#pragma once
// A saves folder with a key of known bytes, and the keys the game reads, for the store fuzzers.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/PrefsCipher.h"
#include "engine/prefs/PrefsKeyFile.h"
#include "engine/prefs/SqlitePreferenceStores.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

inline engine::PrefsCipher::Secret KnownSecret() {
    engine::PrefsCipher::Secret secret{};
    for (std::size_t i = 0; i < secret.size(); ++i) secret[i] = static_cast<unsigned char>(i * 37 + 11);
    return secret;
}

// Keys of the game's saves, plain and encrypted alike; a fuzzer picks them by index.
inline const std::vector<std::string>& GameKeys() {
    static const std::vector<std::string> keys = {
        engine::PlainIntArray::LengthKey("OrderDay0"),
        engine::PlainIntArray::ElementKey("OrderDay0", 0),
        engine::PlainIntArray::ElementKey("OrderDay0", 1),
        engine::PlainIntArray::ElementKey("OrderDay0", 2),
        engine::PlainIntArray::LengthKey("OrderDay6"),
        engine::PlainIntArray::ElementKey("OrderDay6", 0),
        "notFirstLaunch",
        "Lang",
        "LastAppVersion",
        "Clues",
        "lastColor",
        "Rated",
        "DayProgression_1_0",
        "ProgressionWords_1_0_0",
        "",
        "Clues\n",
    };
    return keys;
}

// Writes the known key beside `folder`'s database.
inline void WriteKnownKey(const std::filesystem::path& folder) {
    std::string error;
    if (!engine::PrefsKeyFile::Write(folder / engine::SqlitePreferenceStores::kKeyFileName, KnownSecret(), error))
        Broken("cannot write the known key");
}

inline engine::PrefsOptions OptionsFor(const std::filesystem::path& folder) {
    engine::PrefsOptions options;
    options.dataDirectory = folder;
    return options;
}

// Everything a launch reads, by every reader; the values only need to come back at all.
inline void ReadEverything(engine::PreferenceStores& stores) {
    for (const std::string& key : GameKeys()) {
        stores.Plain().GetInt(key, 7);
        stores.Plain().GetString(key, "x");
        stores.Plain().HasKey(key);
        stores.Secure().GetInt(key, 7);
        stores.Secure().GetString(key, "x");
        stores.Secure().GetIntArray(key, 7, 0);
        stores.Secure().HasKey(key);
    }
    for (const char* array : {"OrderDay0", "OrderDay6"}) {
        const std::vector<int> values = engine::PlainIntArray::Read(stores.Plain(), array);
        if (values.size() > static_cast<std::size_t>(engine::PlainIntArray::kMaxLength))
            Broken("a saved array reads longer than any array the game writes");
    }
}

}  // namespace fuzz
