// The saved file itself: any bytes where prefs.db belongs, beside a good key. The stores open,
// set a damaged file aside whole, carry over what they can read, and play on.
//
// With VELMORA_FUZZ_WRITE_SEED=FILE it writes a real save to FILE and exits, as a first input.

#include <cstdlib>

#include "fuzz/PrefsFixture.h"

namespace {

void WriteSeed(const char* file) {
    const auto dir = fuzz::Scratch() / "seed";
    std::filesystem::create_directories(dir);
    fuzz::WriteKnownKey(dir);
    {
        auto stores = engine::SqlitePreferenceStores::Open(fuzz::OptionsFor(dir));
        engine::PrefsTransaction step(*stores);
        stores->Plain().SetInt("notFirstLaunch", 1);
        stores->Plain().SetInt("Lang", 3);
        std::vector<int> order(40);
        for (int i = 0; i < 40; ++i) order[static_cast<std::size_t>(i)] = (i * 7) % 40;
        engine::PlainIntArray::Write(stores->Plain(), "OrderDay0", order);
        stores->Secure().SetInt("Clues", 42);
        stores->Secure().SetString("lastColor", "green");
        stores->Secure().SetIntArray("ProgressionWords_1_0_0", {50, 2, 0});
    }
    std::filesystem::copy_file(dir / engine::SqlitePreferenceStores::kDatabaseFileName, file,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seed = std::getenv("VELMORA_FUZZ_WRITE_SEED"); seed && *seed) {
        WriteSeed(seed);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const auto dir = fuzz::Scratch() / "file";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    fuzz::WriteKnownKey(dir);
    fuzz::WriteFile(dir / engine::SqlitePreferenceStores::kDatabaseFileName, data, size);
    {
        auto stores = engine::SqlitePreferenceStores::Open(fuzz::OptionsFor(dir));
        fuzz::ReadEverything(*stores);
        // The fresh or kept file takes a write and gives it back.
        stores->Plain().SetInt("Lang", 4);
        stores->Secure().SetInt("Clues", 9);
        if (stores->Plain().GetInt("Lang", 0) != 4 || stores->Secure().GetInt("Clues", 0) != 9)
            fuzz::Broken("a write after opening does not read back");
    }
    auto again = engine::SqlitePreferenceStores::Open(fuzz::OptionsFor(dir));
    if (again->Plain().GetInt("Lang", 0) != 4 || again->Secure().GetInt("Clues", 0) != 9) {
        std::fprintf(stderr, "Lang %d, Clues %d at the next launch\n", again->Plain().GetInt("Lang", 0),
                     again->Secure().GetInt("Clues", 0));
        fuzz::Broken("a write after opening is lost at the next launch");
    }
    return 0;
}
