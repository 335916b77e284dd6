// The menu's screenshot script on the game binary: each picture is written and shows more than
// one colour.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "engine/headless/TempFolder.h"

namespace {

// The distinct colours of a sample of the picture's pixels (every 7th row and column).
std::size_t Colours(SDL_Surface* image) {
    std::set<Uint32> seen;
    // SDL asks for a lock before the pixels of some kinds of surface are read.
    SDL_LockSurface(image);
    const int bpp = image->format->BytesPerPixel;
    for (int y = 0; y < image->h; y += 7)
        for (int x = 0; x < image->w; x += 7) {
            // Starts at zero because a pixel may fill fewer than four bytes: with three, the
            // fourth would otherwise be random and make equal colours differ. Rows are stepped by
            // pitch, as they may be padded.
            Uint32 value = 0;
            std::memcpy(&value, static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * bpp,
                        static_cast<std::size_t>(bpp));
            seen.insert(value);
        }
    SDL_UnlockSurface(image);
    return seen.size();
}

TEST(MenuScreenshotsTest, TheScriptWritesTheLogoTheDaysScreenAndWednesdaysList) {
#if !defined(VELMORA_GAME_BINARY) || !defined(VELMORA_SOURCE_DIR)
    GTEST_SKIP() << "the game binary is not built here";
#else
    // A machine without the interpreter skips the test rather than failing it.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    engine::TempFolder out("velmora-menu-shots-");
    const std::string command = std::string("python3 '") + VELMORA_SOURCE_DIR +
                                "/tools/screenshots/menu_screenshots.py' --binary '" + VELMORA_GAME_BINARY +
                                "' --out '" + out.path().string() + "' > /dev/null 2>&1";
    // The script's output is discarded, so the command is printed on failure to be run by hand.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"logo", "days", "wednesday"}) {
        SCOPED_TRACE(name);
        const auto file = out / (std::string(name) + ".png");
        ASSERT_TRUE(std::filesystem::exists(file));
        SDL_Surface* image = IMG_Load(file.c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, 720);
        EXPECT_EQ(image->h, 1280);
        // At 720 by 1280 the sample is 103 columns by 183 rows, 18849 pixels, which must hold at
        // least 21 different values. The checks since the load do not return early, so the surface
        // is always freed.
        EXPECT_GT(Colours(image), 20u);
        SDL_FreeSurface(image);
    }
#endif
}

}  // namespace
