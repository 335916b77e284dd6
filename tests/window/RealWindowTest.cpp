// The game in a real X11 window, on a virtual display (Xvfb) with a small window manager
// (openbox): mouse clicks through xdotool spell a word, xwd takes the window's picture, a resize
// letterboxes it, and a minimise and restore pause and resume the game.
//
// The deal is learned first from an offscreen run of the same seed, date and language on a
// fresh folder: the windowed run on another fresh folder deals the same tiles at the same places.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/headless/TempFolder.h"

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return std::nullopt;
}

// A child with `display` as its DISPLAY; its output goes to `log`. `fdToKeep` stays open.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display, const std::filesystem::path& log,
            int fdToKeep = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != fdToKeep) ::close(fd);
        if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("VELMORA_DATA_DIR");
        ::unsetenv("VELMORA_KEY_FILE");
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    return child;
}

// Waits up to `limit` for the child; its exit status, or nothing when it still runs.
std::optional<int> WaitFor(pid_t child, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

// Runs a tool to its end; its standard output.
std::string RunTool(const std::vector<std::string>& args, const std::string& display, int* status = nullptr) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof(buffer))) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    const std::optional<int> code = WaitFor(child, 30s);
    if (status) *status = code.value_or(-1);
    return out;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    int Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// A window's picture as xwd writes it (TrueColor, 24 or 32 bits a pixel).
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Rgb At(double x, double y) const { return At(static_cast<int>(x), static_cast<int>(y)); }
};

std::optional<Picture> ReadXwd(const std::string& bytes) {
    if (bytes.size() < 100) return std::nullopt;
    auto field = [&](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    };
    const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                        bitsPerPixel = field(11), bytesPerLine = field(12), red = field(14), green = field(15),
                        blue = field(16), colours = field(19);
    if (bitsPerPixel != 32 && bitsPerPixel != 24) return std::nullopt;
    const std::size_t start = headerSize + 12u * colours;
    if (bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
    auto channel = [](std::uint32_t v, std::uint32_t mask) {
        if (mask == 0) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1u)) ++shift;
        return static_cast<int>((v & mask) >> shift);
    };
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.reserve(static_cast<std::size_t>(width) * height);
    const std::size_t step = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * bytesPerLine + x * step;
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < step; ++k)
                v |= std::uint32_t{p[k]} << (8 * (byteOrder == 0 ? k : step - 1 - k));
            picture.pixels.push_back({channel(v, red), channel(v, green), channel(v, blue)});
        }
    return picture;
}

std::optional<Picture> ReadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const auto* p = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + 4 * x;
            picture.pixels.push_back({p[0], p[1], p[2]});
        }
    SDL_FreeSurface(rgba);
    return picture;
}

double Luminance(const Rgb& c) {
    auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The letter in a slot as the player reads it: the pixels of the square of half-side `half`
// around (x, y) that stand at least 3:1 against the slot's face (the square's most common shade).
std::vector<bool> Ink(const Picture& p, double x, double y, int half, int* count) {
    std::map<int, int> shades;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const Rgb c = p.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
            ++shades[(c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8)];
        }
    const int face = std::max_element(shades.begin(), shades.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const Rgb faceColour{((face >> 10) & 31) * 8 + 4, ((face >> 5) & 31) * 8 + 4, (face & 31) * 8 + 4};
    const double lf = Luminance(faceColour);
    std::vector<bool> ink;
    *count = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const double l = Luminance(p.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy));
            const bool dark = (std::max(l, lf) + 0.05) / (std::min(l, lf) + 0.05) >= 3;
            ink.push_back(dark);
            *count += dark;
        }
    return ink;
}

// How much two letter shapes agree: shared ink over all ink.
double Agreement(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 0 : static_cast<double>(both) / either;
}

// One colour over a whole column range, top to bottom.
bool Uniform(const Picture& p, int fromX, int toX, Rgb* colour) {
    const Rgb first = p.At(fromX, 0);
    for (int x = fromX; x <= toX; ++x)
        for (int y = 0; y < p.height; y += 7)
            if (p.At(x, y).Distance(first) > 6) return false;
    if (colour) *colour = first;
    return true;
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef VELMORA_GAME_BINARY
        GTEST_SKIP() << "the game binary is not built here";
#else
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwd"})
            if (!FindTool(tool)) GTEST_SKIP() << tool << " is not installed (.ci/install-deps installs it)";
        // A free display: Xvfb picks it and writes its number.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1600x24", "-nolisten", "tcp"},
                      "", root_ / "xvfb.log", fds[1]);
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << ReadFile(root_ / "xvfb.log");
        display_ = ":" + number;
        openbox_ = Spawn({"openbox", "--sm-disable"}, display_, root_ / "openbox.log");
        std::this_thread::sleep_for(500ms);
#endif
    }

    void TearDown() override {
        for (pid_t* pid : {&game_, &openbox_, &xvfb_})
            if (*pid > 0) {
                ::kill(*pid, SIGTERM);
                if (!WaitFor(*pid, 5s)) {
                    ::kill(*pid, SIGKILL);
                    WaitFor(*pid, 5s);
                }
                *pid = -1;
            }
    }

    std::string Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return RunTool(args, display_);
    }

    std::optional<Picture> Shot() { return ReadXwd(RunTool({"xwd", "-silent", "-id", window_}, display_)); }

    void Click(double x, double y) {
        Xdotool({"mousemove", "--window", window_, std::to_string(static_cast<int>(x)), std::to_string(static_cast<int>(y))});
        std::this_thread::sleep_for(60ms);
        Xdotool({"click", "1"});
    }

    std::pair<int, int> Size() {
        std::map<std::string, int> g;
        std::istringstream in(Xdotool({"getwindowgeometry", "--shell", window_}));
        for (std::string line; std::getline(in, line);)
            if (auto eq = line.find('='); eq != std::string::npos) g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        return {g["WIDTH"], g["HEIGHT"]};
    }

    int Activations(const std::filesystem::path& events) {
        int n = 0;
        std::istringstream in(ReadFile(events));
        for (std::string line; std::getline(in, line);) n += line.find("\"call\":\"activate\"") != std::string::npos;
        return n;
    }

    engine::TempFolder root_;
    std::string display_;
    std::string window_;
    pid_t xvfb_ = -1, openbox_ = -1, game_ = -1;
};

TEST_F(RealWindow, ClicksSpellAWordAResizeLetterboxesAndARestoreResumes) {
#ifdef VELMORA_GAME_BINARY
    const std::vector<std::string> same = {"--seed", "77", "--date", "2026-03-02", "--lang", "en", "--level", "1:0:0"};
    // The first launch's deal, from an offscreen run.
    std::vector<std::string> offscreen = {VELMORA_GAME_BINARY, "--offscreen", "--frames", "150", "--data-dir",
                                          (root_ / "learn").string(), "--state-out", (root_ / "learn.json").string()};
    offscreen.insert(offscreen.end(), same.begin(), same.end());
    ASSERT_EQ(WaitFor(Spawn(offscreen, "", root_ / "learn.log"), 60s), 0) << ReadFile(root_ / "learn.log");
    const nlohmann::json deal = nlohmann::json::parse(ReadFile(root_ / "learn.json"));
    ASSERT_TRUE(deal["tiles"].is_array() && !deal["tiles"].empty()) << deal;
    ASSERT_GE(deal["words"].size(), 2u) << deal;

    const auto data = root_ / "data";
    std::vector<std::string> windowed = {VELMORA_GAME_BINARY, "--data-dir", data.string(), "--state-out",
                                         (root_ / "window.json").string()};
    windowed.insert(windowed.end(), same.begin(), same.end());
    // Under the sanitizers: the display's own libraries that SDL loads (D-Bus, the X and GL
    // drivers it unloads again) leave allocations behind that are not the game's; the offscreen
    // runs of the other tests keep the leak check on the game's own code.
    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    ::setenv("ASAN_OPTIONS", (asan.empty() ? "detect_leaks=0" : asan + ":detect_leaks=0").c_str(), 1);
    game_ = Spawn(windowed, display_, root_ / "game.log");
    if (asan.empty())
        ::unsetenv("ASAN_OPTIONS");
    else
        ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    for (int i = 0; i < 200 && window_.empty(); ++i) {
        std::istringstream found(Xdotool({"search", "--onlyvisible", "--name", "^Velmora Cup$"}));
        found >> window_;
        if (window_.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window_.empty()) << "no game window: " << ReadFile(root_ / "game.log");
    EXPECT_EQ(Size(), std::make_pair(720, 1280));

    // The first launch's how-to-play note goes at a click; then the tiles stand where the deal said.
    // A slow start (a loaded machine, the sanitizers) may not show the note by the first click:
    // the click is made again every two seconds until the tiles show.
    // The click falls clear of every dealt tile, so a repeat on the board spells nothing.
    std::pair<double, double> away{360, 200};
    for (const auto& candidate : std::vector<std::pair<double, double>>{{360, 200}, {360, 560}, {360, 900}, {120, 560}, {600, 560}, {120, 900}, {600, 900}}) {
        bool clear = true;
        for (const auto& tile : deal["tiles"])
            clear &= std::abs(tile["px"].get<double>() - candidate.first) > 110 || std::abs(tile["py"].get<double>() - candidate.second) > 110;
        if (clear) {
            away = candidate;
            break;
        }
    }
    // The same word spelled offscreen: its slots as the renderer draws them, to read the window's by.
    {
        std::ofstream input(root_ / "spell.txt");
        input << "150 tap " << away.first << " " << away.second << "\n";
        for (std::size_t k = 0; k < deal["tiles"].size(); ++k) input << 170 + 4 * k << " tap gameLetter(Clone)#" << k << "\n";
        input << 170 + 4 * deal["tiles"].size() + 160 << " screenshot " << (root_ / "spelled.png").string() << "\n";
    }
    std::vector<std::string> spell = {VELMORA_GAME_BINARY, "--offscreen", "--frames", std::to_string(175 + 4 * deal["tiles"].size() + 160),
                                      "--data-dir", (root_ / "spell").string(), "--input", (root_ / "spell.txt").string()};
    spell.insert(spell.end(), same.begin(), same.end());
    ASSERT_EQ(WaitFor(Spawn(spell, "", root_ / "spell.log"), 60s), 0) << ReadFile(root_ / "spell.log");
    const std::optional<Picture> spelled = ReadPng(root_ / "spelled.png");
    ASSERT_TRUE(spelled) << IMG_GetError();

    std::this_thread::sleep_for(3s);
    std::optional<Picture> before;
    const auto& first = deal["tiles"][0];
    for (int i = 0; i < 160; ++i) {
        if (i % 8 == 0) Click(away.first, away.second);
        std::this_thread::sleep_for(250ms);
        before = Shot();
        ASSERT_TRUE(before) << "xwd gave no picture";
        // A tile's face is near white around its letter.
        const Rgb face = before->At(first["px"].get<double>() - 45, first["py"].get<double>() - 45);
        if (face.r > 200 && face.g > 200 && face.b > 200) break;
        before.reset();
    }
    ASSERT_TRUE(before) << "the dealt tiles never showed in the window";
    ASSERT_EQ(before->width, 720);
    ASSERT_EQ(before->height, 1280);

    // The tiles in the word's order spell it.
    for (const auto& tile : deal["tiles"]) {
        Click(tile["px"].get<double>(), tile["py"].get<double>());
        std::this_thread::sleep_for(400ms);
    }
    std::this_thread::sleep_for(2500ms);
    const std::optional<Picture> after = Shot();
    ASSERT_TRUE(after);
    // The found word's slots are drawn anew; the other word's stay as they were.
    for (const auto& slot : deal["words"][0]["slots"])
        EXPECT_GT(after->At(slot["px"].get<double>(), slot["py"].get<double>())
                      .Distance(before->At(slot["px"].get<double>(), slot["py"].get<double>())),
                  30)
            << "a slot of the found word looks as before";
    // The found word can be read in its slots: each slot shows a letter standing 3:1 against its
    // face, shaped as the same slot of the offscreen run shows it, and two slots show the same
    // shape only when they hold the same letter.
    const std::string word = deal["words"][0]["word"];
    std::vector<std::vector<bool>> letters;
    const int half = 15;
    for (const auto& slot : deal["words"][0]["slots"]) {
        const double x = slot["px"].get<double>(), y = slot["py"].get<double>();
        int seen = 0, drawn = 0;
        letters.push_back(Ink(*after, x, y, half, &seen));
        const std::vector<bool> reference = Ink(*spelled, x, y, half, &drawn);
        const int area = (2 * half + 1) * (2 * half + 1);
        EXPECT_GT(seen, area / 25) << "no letter stands out in the slot at " << x << "," << y;
        EXPECT_LT(seen, area * 7 / 10) << "the slot at " << x << "," << y << " is one block";
        EXPECT_GT(Agreement(letters.back(), reference), 0.7) << "the slot at " << x << "," << y << " shows another shape";
    }
    const std::vector<std::string> chars = [&] {
        std::vector<std::string> out;
        for (const auto& tile : deal["tiles"]) out.push_back(tile.value("letter", std::string()));
        return out;
    }();
    for (std::size_t i = 0; i < letters.size(); ++i)
        for (std::size_t j = i + 1; j < letters.size(); ++j)
            if (!chars[i].empty() && chars[i] != chars[j])
                EXPECT_LT(Agreement(letters[i], letters[j]), 0.7) << word << ": letters " << i << " and " << j << " look alike";
    for (const auto& slot : deal["words"][1]["slots"])
        EXPECT_LT(after->At(slot["px"].get<double>(), slot["py"].get<double>())
                      .Distance(before->At(slot["px"].get<double>(), slot["py"].get<double>())),
                  30)
            << "a slot of a word not found changed";

    // A square window: the picture keeps its 720:1280 shape between two bars.
    Xdotool({"windowsize", window_, "1000", "1000"});
    for (int i = 0; i < 50 && Size() != std::make_pair(1000, 1000); ++i) std::this_thread::sleep_for(100ms);
    ASSERT_EQ(Size(), std::make_pair(1000, 1000));
    std::this_thread::sleep_for(700ms);
    const std::optional<Picture> boxed = Shot();
    ASSERT_TRUE(boxed);
    ASSERT_EQ(boxed->width, 1000);
    const int pictureWidth = 1000 * 720 / 1280, bar = (1000 - pictureWidth) / 2;
    Rgb left, right;
    EXPECT_TRUE(Uniform(*boxed, 0, bar - 3, &left)) << "the left bar is not one colour";
    EXPECT_TRUE(Uniform(*boxed, bar + pictureWidth + 3, 999, &right)) << "the right bar is not one colour";
    EXPECT_EQ(left, right);
    EXPECT_FALSE(Uniform(*boxed, bar + 3, bar + pictureWidth - 3, nullptr)) << "no picture between the bars";
    // The picture fills the height: its top row is the game's, not a bar.
    EXPECT_GT(boxed->At(500, 2).Distance(left), 30);

    // Minimised and restored: the game pauses and, on resume, says once that it was activated.
    const auto events = data / "app-events.jsonl";
    const int activations = Activations(events);
    Xdotool({"windowminimize", "--sync", window_});
    std::this_thread::sleep_for(1500ms);
    Xdotool({"windowactivate", window_});
    for (int i = 0; i < 50 && Activations(events) == activations; ++i) std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Activations(events), activations + 1) << ReadFile(events);

    // Closed by the system: the run ends as a quit does and tells what the player saw.
    ::kill(game_, SIGTERM);
    const std::optional<int> status = WaitFor(game_, 20s);
    game_ = -1;
    ASSERT_EQ(status, 0) << ReadFile(root_ / "game.log");
    const nlohmann::json seen = nlohmann::json::parse(ReadFile(root_ / "window.json"));
    EXPECT_EQ(seen["scene"], "game");
    EXPECT_EQ(seen["words"][0]["word"], deal["words"][0]["word"]);
    EXPECT_EQ(seen["words"][0]["found"], true) << seen;
    EXPECT_EQ(seen["words"][1]["found"], false);
    EXPECT_THAT(ReadFile(root_ / "game.log"), ::testing::Not(::testing::HasSubstr("[error]")));
#endif
}

}  // namespace
