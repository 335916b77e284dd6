// The game's command line: parsing, and the real binary run as a child process.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <SDL2/SDL_image.h>

#include "SdlTestSupport.h"
#include "engine/sdl/CommandLine.h"

// Checks option parsing in-process through CommandLine, then starts the built game as a child
// process and judges it by its exit status, its captured output and the files it leaves. The
// process tests go through RunGame, which prepares arguments and environment, drains both output
// pipes and returns an Outcome. Tests that need files of their own make a temporary folder, so
// saves and screenshots do not carry over from one test to another. The environ declared here is
// the process environment that RunGame copies and edits for the child.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(CommandLineTest, ParsesGoodOptions) {
    // Mixes both spellings of a value: --frames=3 carries it after the equals sign, while the
    // other options take the next argument.
    const auto r = CommandLine::Parse({"--data-dir", "/tmp/saves", "--offscreen", "--frames=3", "--screenshot",
                                       "out.png", "--font", "/f.ttf"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.dataDir, "/tmp/saves");
    EXPECT_TRUE(r.options.offscreen);
    EXPECT_EQ(r.options.frames, 3);
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.fontFile, "/f.ttf");
    EXPECT_FALSE(r.options.help);

    EXPECT_TRUE(CommandLine::Parse({"-h"}).options.help);
    // Repeating an option is no error and the last value wins: 2 then 5 gives 5.
    EXPECT_TRUE(CommandLine::Parse({"--offscreen", "--frames", "2", "--frames", "5"}).ok());
    EXPECT_EQ(CommandLine::Parse({"--frames", "2", "--frames", "5"}).options.frames, 5);
    EXPECT_TRUE(CommandLine::Parse({"--version"}).options.version);
    const auto none = CommandLine::Parse(std::vector<std::string>{});
    EXPECT_TRUE(none.ok());
    // Unset frames test as false, which no accepted count can do, because counts start at 1.
    EXPECT_FALSE(none.options.frames);
}

TEST(CommandLineTest, RejectsBadOptionsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // A missing value and an empty one are different errors: --data-dir alone lacks a value, while
    // --data-dir= has one that names no folder. For --frames the whole text must be a number that
    // fits, so 3x and the 23-digit number fail just as 0 and -4 do.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"stray"}, "unexpected argument"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "whole number above 0"},
        {{"--frames", "-4"}, "whole number above 0"},
        {{"--frames", "3x"}, "whole number above 0"},
        {{"--frames", "99999999999999999999999"}, "whole number above 0"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "needs a folder"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--font"}, "--font needs a value"},
        {{"--offscreen=yes"}, "takes no value"},
    };
    for (const Case& c : cases) {
        const auto r = CommandLine::Parse(c.args);
        // The message prints the first argument, so a row needs at least one.
        EXPECT_FALSE(r.ok()) << c.args.front();
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

// Developer mode is off unless asked for; --stop-in-scene names a scene.
TEST(CommandLineTest, DeveloperModeAndStopInScene) {
    const auto plain = CommandLine::Parse(std::vector<std::string>{"--offscreen"});
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.options.developer);
    // No scene was named, so the option must read as unset rather than as some default scene.
    EXPECT_FALSE(plain.options.stopInScene);
    const auto r = CommandLine::Parse({"--developer", "--stop-in-scene", "menu"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.developer);
    EXPECT_EQ(r.options.stopInScene, "menu");
    // The empty value after the equals sign reaches the option's own check; the bare option in the
    // next line fails earlier, for want of any value.
    EXPECT_NE(CommandLine::Parse({"--stop-in-scene="}).error.find("needs a scene name"), std::string::npos);
    EXPECT_NE(CommandLine::Parse({"--stop-in-scene"}).error.find("needs a value"), std::string::npos);
    EXPECT_NE(CommandLine::Parse({"--developer=1"}).error.find("takes no value"), std::string::npos);
    const std::string help = CommandLine("velmora-cup").Help();
    EXPECT_NE(help.find("--developer"), std::string::npos);
    EXPECT_NE(help.find("--stop-in-scene NAME"), std::string::npos);
}

// A game's own options sit beside the engine's: read the same way, listed in the help in
// the order added, in the same columns, and named in their errors.
TEST(CommandLineTest, AGameAddsItsOwnOptions) {
    // scene and cheat are compared only in rows whose error is empty; a row that expects an error
    // is judged by its message alone.
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" when good
        std::string scene;
        bool cheat;
    };
    // The errors are compared whole, not by fragment. --scenery shows that a name must match
    // completely: beginning with --scene is not enough.
    const Case cases[] = {
        {{"--scene", "menu", "--offscreen"}, "", "menu", false},
        {{"--scene=game", "--cheat"}, "", "game", true},
        {{"--scene", "a", "--scene", "b"}, "", "b", false},
        {{"--scene"}, "option --scene needs a value", "", false},
        {{"--scene="}, "option --scene needs a scene name", "", false},
        {{"--scene", "no/such"}, "option --scene needs a scene name, not \"no/such\"", "", false},
        {{"--cheat=true"}, "option --cheat takes no value", "", false},
        {{"--offscreen=1"}, "option --offscreen takes no value", "", false},
        {{"--scenery"}, "unknown option --scenery", "", false},
    };
    for (const Case& c : cases) {
        // A new line, scene and flag for each row, since the options write into these variables
        // and a value left by one row would hide a failure in the next.
        CommandLine line("velmora-cup");
        std::string scene;
        bool cheat = false;
        // The callback returns an empty string to accept a value, or the tail of an error message.
        // The command line puts the option's name in front, so "needs a scene name" is reported as
        // "option --scene needs a scene name".
        line.AddValue("--scene", "NAME", "open NAME first", [&scene](const std::string& v) -> std::string {
            if (v.empty()) return "needs a scene name";
            if (v.find('/') != std::string::npos) return "needs a scene name, not \"" + v + "\"";
            // Assigned only after both checks, so a refused value leaves scene as it was.
            scene = v;
            return "";
        });
        // The flag is set through a reference, so cheat has to outlive the call to Read.
        line.AddFlag("--cheat", "a developer flag", cheat);
        const auto r = line.Read(c.args);
        EXPECT_EQ(r.error, c.error) << c.args.front();
        if (!c.error.empty()) continue;
        EXPECT_EQ(scene, c.scene);
        EXPECT_EQ(cheat, c.cheat);
    }

    // The flag is added before the value option here, the reverse of the order above, and the help
    // must follow that order.
    CommandLine line("velmora-cup");
    bool flag = false;
    line.AddFlag("--cheat", "a developer flag", flag);
    line.AddValue("--scene", "NAME", "open NAME first", [](const std::string&) { return std::string(); });
    const std::string help = line.Help();
    // rfind with position 0 can match only at the start, so this is a prefix test. What follows
    // the usage text is then compared exactly, spaces included, which pins the column widths.
    EXPECT_EQ(help.rfind(CommandLine::Usage("velmora-cup"), 0), 0u) << help;
    EXPECT_EQ(help.substr(CommandLine::Usage("velmora-cup").size()),
              "      --cheat        a developer flag\n"
              "      --scene NAME   open NAME first\n");
}

// What one run left behind. The status also stays -1 when the binary is not found or a pipe cannot
// be made, and it is 127 when the binary could not be executed.
struct Outcome {
    int status = -1;  // exit status; -1 when killed or timed out
    std::string out;
    std::string err;
};

// Runs the game binary with `args`; `env` entries replace (or, with no value, remove)
// variables of this process's environment. Unless `env` says otherwise, the saves go to a
// throw-away folder, never to the user's own.
Outcome RunGame(const std::vector<std::string>& args, std::map<std::string, std::optional<std::string>> env = {}) {
    // The game is found relative to the test binary's build folder, so it has to be built before
    // these tests can pass.
    const std::string binary = std::string(VELMORA_TEST_BINARY_DIR) + "/../../app/velmora-cup";
    Outcome result;
    // The message goes into err because the callers print err when the status is wrong, so the
    // failure shows the path that was tried.
    if (!fs::exists(binary)) {
        result.err = "no binary at " + binary;
        return result;
    }
    // Lives until this function returns, which is after the child has been waited for, so the
    // folder exists for the whole run. Each call gets its own, so two runs share saves only if the
    // caller names a folder.
    sdltest::TempDir saves("velmora-cli-saves");
    // try_emplace leaves an entry of the caller's alone, even one without a value, so a test can
    // choose its own folder or have the variable removed. env is a copy, so the caller's map does
    // not change.
    env.try_emplace("VELMORA_DATA_DIR", saves.path().string());
    // Without this, a key file named in the user's own environment would be passed on to the
    // child.
    env.try_emplace("VELMORA_KEY_FILE", std::nullopt);
    std::vector<std::string> environment;
    // The list ends with a null pointer. A name stops at the first equals sign, so A=b=c is the
    // variable A. Variables named in env are left out here whether they are to be replaced or
    // removed; the next loop adds back those with a value.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!env.count(name)) environment.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (value) environment.push_back(name + "=" + *value);
    // argv holds bare pointers into binary and args, so neither may change before the child has
    // started. By convention the first entry is the program itself, and execve needs a null
    // pointer to end the list. The casts only fit its signature: execve does not write to the
    // strings.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // Pointers are taken only once environment is complete. A later push_back could move the
    // strings, and short ones keep their text inside the object, so the pointers would be left
    // dangling.
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    // In each pair, index 0 is the end to read from and index 1 the end to write to.
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return result;
    const pid_t pid = fork();
    // Everything that allocates memory was done before the fork; the child only redirects its
    // output, closes descriptors and executes the game.
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        execve(binary.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
        // from the test program, which would otherwise run or be written a second time.
        _exit(127);
    }
    // The parent must drop its write ends: while it held them, read would never report the end of
    // the output and the loop would run to its deadline.
    close(out[1]);
    close(err[1]);
    // The steady clock is not moved by changes of the system time, so the limit is 30 real
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both pipes are watched together. Reading one to its end first could block forever, with the
    // child stuck writing to the other once that pipe is full.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        // The 200 ms limit brings the loop back to its deadline check even when the child prints
        // nothing. An interrupted poll simply tries again.
        if (poll(fds, 2, 200) <= 0) continue;
        for (int k = 0; k < 2; ++k) {
            // A hang-up counts as readable, because a pipe closed with nothing left in it may
            // report only that, and the read that follows is what reveals the end.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[k].fd);
                // poll ignores negative descriptors, so the other pipe can go on alone, and the
                // clean-up below will not close this one twice.
                fds[k].fd = -1;
                --open;
            } else {
                (k == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    // A pipe still open here means the deadline passed.
    if (open > 0) kill(pid, SIGKILL);
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie, and yields its status.
    waitpid(pid, &status, 0);
    // Death by a signal leaves the status at -1, so a crash and a timeout look alike to the tests.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

// Counts line ends, not lines of text: a last line without its newline is not counted, so "a\nb"
// gives 1.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(GameBinaryTest, HelpAndVersion) {
    const Outcome help = RunGame({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("Usage: velmora-cup"), std::string::npos);
    // --scene is listed with the engine's options, so the help of the real binary must include the
    // game's own option too.
    for (const char* option : {"--data-dir", "--offscreen", "--frames", "--screenshot", "--font", "--version", "--scene"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const Outcome version = RunGame({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    // The trailing space in the prefix means that something has to follow the name on the line.
    EXPECT_EQ(version.out.rfind("velmora-cup ", 0), 0u) << version.out;
    EXPECT_EQ(Lines(version.out), 1);
}

TEST(GameBinaryTest, BadOptionGetsOneLineAndTheUsageWithStatusTwo) {
    // The last row parses well but names a scene that does not exist; it too must count as a usage
    // error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--frames", "many"}, {"extra"}, {"--scene"}, {"--scene="},
          {"--offscreen", "--scene", "nowhere"}}) {
        const Outcome r = RunGame(args);
        // Status 2 is for a wrong command line; problems met while starting up give 1, as a later
        // test checks.
        EXPECT_EQ(r.status, 2) << args.front() << ": " << r.err;
        EXPECT_EQ(r.err.rfind("velmora-cup: ", 0), 0u) << r.err;
        // One line says what is wrong; the usage follows it.
        EXPECT_EQ(r.err.find("\nUsage: velmora-cup"), r.err.find('\n')) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// --scene opens a scene of the assets at once, in place of the start-up scene, with the
// scene-change overlay already clear on its first frame.
TEST(GameBinaryTest, TheSceneOptionOpensThatSceneFirst) {
    sdltest::TempDir dir("velmora-cli");
    const fs::path assets = dir.path() / "assets";
    // The assets are copied so that a scene can be added without touching the real folder.
    fs::copy(VELMORA_GAME_ASSETS, assets, fs::copy_options::recursive);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the game starts. The panel's anchors span its parent and its size adds nothing, so
    // grey 808080, which is 128 in each channel, fills the picture.
    std::ofstream(assets / "Scenes" / "fixture.json") << R"({"objects":[
        {"name":"Main Camera","tag":"MainCamera","transform":{"position":[0,0,-10]},
         "components":[{"type":"Camera","orthographicSize":5}]},
        {"name":"Canvas","components":[{"type":"Canvas","sortingOrder":110,"referenceResolution":[720,1280]}],
         "children":[{"name":"Panel","transform":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]},
                      "components":[{"type":"Image","color":"808080"}]}]}]})";
    const std::map<std::string, std::optional<std::string>> env = {
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"VELMORA_ASSETS_DIR", assets.string()}};
    // One frame shows that the scene is clear at once, three that it stays so. Each count has its
    // own file, so the first picture cannot pass for a missing second one.
    for (const char* frames : {"1", "3"}) {
        const std::string png = (dir.path() / (std::string("scene") + frames + ".png")).string();
        const Outcome r = RunGame({"--offscreen", "--scene", "fixture", "--frames", frames, "--screenshot", png}, env);
        ASSERT_EQ(r.status, 0) << r.err;
        // The game can log an error and still exit with 0, so the log is checked as well.
        EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
        SDL_Surface* image = IMG_Load(png.c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        // The centre of the 720x1280 picture and a point 10 pixels in from two opposite corners,
        // where a panel that did not stretch would leave a gap.
        for (const auto& [x, y] : {std::pair{360, 640}, {10, 10}, {710, 1270}})
            EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(image, x, y), {128, 128, 128, 255}))
                << frames << " frames at " << x << "," << y << ": " << sdltest::ToString(sdltest::PixelAt(image, x, y));
        SDL_FreeSurface(image);
    }
}

TEST(GameBinaryTest, NoDisplayWithoutOffscreenSaysHowToRun) {
    // SDL_VIDEODRIVER is removed too, since it could select a driver that needs no display and let
    // the run succeed.
    const Outcome r = RunGame({"--frames", "1"}, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                                  {"SDL_VIDEODRIVER", std::nullopt}});
    EXPECT_NE(r.status, 0);
    // A deliberate refusal has a positive status, while a crash or a timeout gives -1, which the
    // check above would accept.
    EXPECT_GT(r.status, 0) << "crashed or hung: " << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("--offscreen"), std::string::npos) << r.err;
}

TEST(GameBinaryTest, OffscreenFramesWriteAScreenshot) {
    sdltest::TempDir dir("velmora-cli");
    const std::string png = (dir.path() / "out.png").string();
    // Here the saves folder is given by option, while RunGame still sets VELMORA_DATA_DIR to its
    // own folder.
    const Outcome r = RunGame({"--offscreen", "--frames", "3", "--screenshot", png, "--data-dir",
                               (dir.path() / "saves").string()},
                              {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* image = IMG_Load(png.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 720);
    EXPECT_EQ(image->h, 1280);
    SDL_FreeSurface(image);
}

// Counts overlapping matches too, as each search resumes one character after the last hit: "aa"
// occurs twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The saves go where --data-dir, else VELMORA_DATA_DIR, says; the key where VELMORA_KEY_FILE
// says. A damaged save is told to the player once, on standard error, and the game runs on.
TEST(GameBinaryTest, SavesGoToTheChosenFolderAndTheirProblemsAreToldOnce) {
    sdltest::TempDir dir("velmora-cli");
    const fs::path byOption = dir.path() / "option", byEnvironment = dir.path() / "environment";
    const fs::path keyFile = dir.path() / "keys" / "game.key";
    // Only the folder is made here; the key file itself must come from the game.
    fs::create_directories(keyFile.parent_path());
    const std::map<std::string, std::optional<std::string>> headless = {
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"VELMORA_DATA_DIR", byEnvironment.string()}};

    Outcome r = RunGame({"--offscreen", "--frames", "2", "--data-dir", byOption.string()}, headless);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Preferences"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_regular_file(byOption / "prefs.db"));
    EXPECT_TRUE(fs::is_regular_file(byOption / "prefs.key"));
    // The option wins over the variable so fully that the variable's folder is not even created.
    EXPECT_FALSE(fs::exists(byEnvironment));

    // A copy, so that the last run below still has no key file set.
    auto withKey = headless;
    withKey["VELMORA_KEY_FILE"] = keyFile.string();
    r = RunGame({"--offscreen", "--frames", "2"}, withKey);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(byEnvironment / "prefs.db"));
    EXPECT_FALSE(fs::exists(byEnvironment / "prefs.key"));
    // Must hold before the permissions are read, as they mean nothing for a file that is not
    // there.
    ASSERT_TRUE(fs::is_regular_file(keyFile));
    EXPECT_EQ(fs::status(keyFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // Only the database is overwritten; the key beside it stays as the first run left it.
    std::ofstream(byOption / "prefs.db", std::ios::trunc) << std::string(5000, 'x');
    r = RunGame({"--offscreen", "--frames", "2", "--data-dir", byOption.string()}, headless);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Occurrences(r.err, (byOption / "prefs.db").string() + " is damaged"), 1) << r.err;
    // Counts all mentions, so the damage may not be reported a second time in other words.
    EXPECT_EQ(Occurrences(r.err, "Preferences"), 1) << r.err;
    bool keptAside = false;
    // The rest of the file name after the prefix is left open, so the folder is searched instead
    // of testing one path.
    for (const auto& entry : fs::directory_iterator(byOption))
        keptAside |= entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside);
}

// The first scene initialises the app-events client and activates the app; each call is a line
// of app-events.jsonl beside the saves, readable by the user only. A folder that cannot hold
// it is told once and the game runs on.
TEST(GameBinaryTest, AppEventsAreKeptBesideTheSaves) {
    sdltest::TempDir dir("velmora-cli");
    const std::map<std::string, std::optional<std::string>> headless = {{"DISPLAY", std::nullopt},
                                                                        {"WAYLAND_DISPLAY", std::nullopt}};
    const fs::path saves = dir.path() / "saves";
    Outcome r = RunGame({"--offscreen", "--frames", "2", "--data-dir", saves.string()}, headless);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Occurrences(r.err, "FB Init"), 1) << r.err;
    const fs::path file = saves / "app-events.jsonl";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(file);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) {
        // The marker is 8 characters long, so the value starts at at + 8 and runs to the next
        // quote: "call":"init" yields init.
        const auto at = line.find("\"call\":\"");
        ASSERT_NE(at, std::string::npos) << line;
        calls.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
    }
    // Compares the whole list, so an extra, missing or reordered call fails.
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "activate"}));

    // A plain file where the folder should be stops the game from creating anything below it,
    // whatever rights the tests run with.
    std::ofstream(dir.path() / "a-file") << "not a folder";
    r = RunGame({"--offscreen", "--frames", "2", "--data-dir", (dir.path() / "a-file").string()}, headless);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Occurrences(r.err, "App events: "), 1) << r.err;
}

TEST(GameBinaryTest, ProblemsBeforeTheFirstFrameAreReportedNotCrashed) {
    sdltest::TempDir dir("velmora-cli");
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::optional<std::string>> env;
        const char* fragment;
    };
    // Each fragment is a path or file name from its row, so the message must say which file or
    // folder was the trouble. The folder "missing" is never created, so the screenshot has nowhere
    // to go.
    const Case cases[] = {
        {{"--offscreen", "--frames", "1", "--font", "/no/such/font.ttf"}, {}, "/no/such/font.ttf"},
        {{"--offscreen", "--frames", "1"}, {{"VELMORA_ASSETS_DIR", "/no/such/assets"}}, "/no/such/assets"},
        {{"--offscreen", "--frames", "1", "--screenshot", (dir.path() / "missing" / "x.png").string()}, {}, "x.png"},
    };
    for (const Case& c : cases) {
        const Outcome r = RunGame(c.args, c.env);
        // Exactly 1: neither the 2 of a bad command line nor the -1 of a crash.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace engine
