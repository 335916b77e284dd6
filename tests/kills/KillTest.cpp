// The game binary killed with SIGKILL at random moments of scripted play, then started again on
// the same data folder. A write counts as acknowledged once the run's --save-log holds its
// {"saved":n} line: the game appends that line only after the store committed the unit. After
// every kill the store must open whole and pass SQLite's integrity check, every acknowledged
// write must read back, the one unit in flight must be there whole or not at all, and the level
// entered again with --level must show what the store holds.
//
// VELMORA_LONG=1 (./test.sh --long) runs five times as many kills; VELMORA_KILL_SEED=N replays a
// printed seed (folder f of a case uses N + f).

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/headless/TempFolder.h"
#include "engine/prefs/PlainIntArray.h"
#include "engine/prefs/SqlitePreferenceStores.h"

#ifndef VELMORA_GAME_BINARY
#define VELMORA_GAME_BINARY ""
#define VELMORA_NO_GAME_BINARY
#endif

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kFolders = 4;  // side by side, each its own run of kills

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int KillsPerFolder() {
    const char* env = std::getenv("VELMORA_LONG");
    return env && *env && std::string(env) != "0" ? 20 : 4;
}

// ---- running the game ----

std::vector<std::string> Common(const fs::path& dir) {
    return {"--offscreen", "--data-dir", dir.string(), "--seed", "7", "--date", "2026-03-02", "--lang", "en"};
}

// Standard error goes to errors when given, else nowhere.
pid_t Start(const std::vector<std::string>& args, const fs::path& errors = {}) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        const int err = errors.empty() ? null : ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(null, 1);
        ::dup2(err < 0 ? null : err, 2);
        ::unsetenv("VELMORA_KEY_FILE");
        ::unsetenv("VELMORA_DATA_DIR");
        std::vector<char*> argv{const_cast<char*>(VELMORA_GAME_BINARY)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(VELMORA_GAME_BINARY, argv.data());
        std::_Exit(121);
    }
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunGame(const std::vector<std::string>& args, const fs::path& errors = {}) { return Wait(Start(args, errors)); }

// ---- what the save logs say ----

using Value = std::variant<std::monostate, int, std::string, std::vector<int>>;  // monostate: absent
using Model = std::map<std::pair<std::string, std::string>, Value>;              // (store, key)

struct Unit {
    long n = 0;
    json writes;
};

struct LogRead {
    std::vector<Unit> saved;
    std::optional<Unit> pending;  // written to the log, never said saved
};

LogRead ReadLog(const fs::path& file) {
    LogRead out;
    std::map<long, json> waiting;
    std::istringstream in(ReadFile(file));
    const std::string text = in.str();
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const json line = json::parse(text.substr(start, end - start), nullptr, false);
        if (line.is_discarded()) continue;
        if (line.contains("pending")) waiting[line["pending"].get<long>()] = line["writes"];
        if (line.contains("saved")) {
            const long n = line["saved"].get<long>();
            out.saved.push_back({n, waiting.at(n)});
            waiting.erase(n);
        }
    }
    if (!waiting.empty()) out.pending = Unit{waiting.rbegin()->first, waiting.rbegin()->second};
    return out;
}

void Apply(Model& model, const json& writes) {
    for (const json& op : writes) {
        if (op.contains("all")) {
            for (auto& [key, value] : model) value = std::monostate{};
            continue;
        }
        const auto key = std::make_pair(op["s"].get<std::string>(), op["k"].get<std::string>());
        if (op.contains("i"))
            model[key] = op["i"].get<int>();
        else if (op.contains("t"))
            model[key] = op["t"].get<std::string>();
        else if (op.contains("a"))
            model[key] = op["a"].get<std::vector<int>>();
        else
            model[key] = std::monostate{};
    }
}

// What the store holds under a key, read as the model's value there says it was written.
Value Stored(engine::SqlitePreferenceStores& stores, const std::pair<std::string, std::string>& key, const Value& as) {
    const bool plain = key.first == "plain";
    const std::string& k = key.second;
    if (plain ? !stores.Plain().HasKey(k) : !stores.Secure().HasKey(k)) return std::monostate{};
    if (std::holds_alternative<int>(as)) return plain ? stores.Plain().GetInt(k, -999999) : stores.Secure().GetInt(k, -999999);
    if (std::holds_alternative<std::string>(as))
        return plain ? stores.Plain().GetString(k, "\x01") : stores.Secure().GetString(k, "\x01");
    if (std::holds_alternative<std::vector<int>>(as)) return stores.Secure().GetIntArray(k, 0, 0);
    return std::string("present");
}

std::string Show(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return "(absent)";
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    return json(std::get<std::vector<int>>(v)).dump();
}

// Keys of the model whose stored value differs from it.
std::vector<std::string> Differences(engine::SqlitePreferenceStores& stores, const Model& model) {
    std::vector<std::string> out;
    for (const auto& [key, value] : model) {
        const Value stored = Stored(stores, key, value);
        if (stored != value) out.push_back(key.first + ":" + key.second + " saved " + Show(value) + ", read " + Show(stored));
    }
    return out;
}

// What a unit saves, by its first key: "OrderDay", "CurrentWords", "Clues", "Lang"...
std::string KindOf(const json& writes) {
    if (writes.empty()) return "nothing";
    const json& op = writes[0];
    if (op.contains("all")) return "everything erased";
    std::string key = op["k"];
    if (key.rfind("SavedArray:Int:L:", 0) == 0) key = key.substr(17);
    std::size_t end = key.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(key[end - 1]))) --end;
    return key.substr(0, end) + (writes.size() > 1 ? "+" : "");
}

// Polls the run's save log until unit n's first line is there or the run has ended.
void WaitForPending(const fs::path& log, long n, pid_t child) {
    const std::string wanted = "{\"pending\":" + std::to_string(n) + ",";
    std::size_t seen = 0;
    std::string tail;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(log, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(seen));
        std::string more((std::istreambuf_iterator<char>(in)), {});
        seen += more.size();
        tail += more;
        if (tail.find(wanted) != std::string::npos) return;
        if (const auto cut = tail.rfind('\n'); cut != std::string::npos) tail.erase(0, cut + 1);
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// ---- the scenarios ----

std::vector<std::string> WordsOf(int entry) {
    std::istringstream in(ReadFile(fs::path(VELMORA_DATA_DIR) / "levels" / "en.txt"));
    std::string line;
    for (int i = 0; i <= entry; ++i) std::getline(in, line);
    std::vector<std::string> words;
    std::istringstream fields(line);
    for (std::string w; std::getline(fields, w, '\t');) words.push_back(w);
    return words;
}

// Taps that spell each word in turn (tile k carries the wanted word's letter k); the frame the
// level is complete.
int Solve(const std::vector<std::string>& words, int frame, std::vector<std::string>& lines) {
    int after = frame;
    const int length = static_cast<int>(words.at(0).size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        for (int k = 0; k < length; ++k)
            lines.push_back(std::to_string(frame + 2 * k) + " tap gameLetter(Clone)#" + std::to_string(k));
        const int check = frame + 2 * (length - 1) + 34;
        after = check + static_cast<int>(std::ceil((0.55 + 0.025 * length) * 60)) + 1;
        frame = after + 38;
    }
    return after;
}

struct Orders {
    std::vector<std::vector<int>> days;
    // (day, level) of a table entry.
    std::pair<int, int> Find(int entry) const {
        for (int d = 0; d < 7; ++d)
            for (std::size_t i = 0; i < days[d].size(); ++i)
                if (days[d][i] == entry) return {d, static_cast<int>(i)};
        return {-1, -1};
    }
};

Orders ReadOrders(const fs::path& dir) {
    engine::PrefsOptions options;
    options.dataDirectory = dir;
    auto stores = engine::SqlitePreferenceStores::Open(options);
    Orders orders;
    for (int d = 0; d < 7; ++d) orders.days.push_back(engine::PlainIntArray::Read(stores->Plain(), "OrderDay" + std::to_string(d)));
    return orders;
}

struct Scenario {
    const char* name;
    // Makes the data folder from the base folder (orders drawn, English); returns the run's
    // extra arguments and input lines, and the level entered again after each kill.
    std::function<void(const fs::path& base, const fs::path& dir, std::vector<std::string>& args,
                       std::vector<std::string>& lines, std::string& level)>
        make;
};

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().filename().string().rfind("prefs.", 0) == 0) fs::copy_file(e.path(), to / e.path().filename());
    fs::permissions(to, fs::perms::owner_all);
}

std::string LevelArg(int day, int level) { return "1:" + std::to_string(day) + ":" + std::to_string(level); }

const Scenario kScenarios[] = {
    {"FirstLaunchOrders",
     [](const fs::path&, const fs::path& dir, auto& args, auto&, std::string& level) {
         fs::create_directories(dir);
         args = {"--frames", "150"};
         level = "1:0:0";
     }},
    {"VersionChangeShortDays",
     [](const fs::path& base, const fs::path& dir, auto& args, auto&, std::string& level) {
         CopyFolder(base, dir);
         engine::PrefsOptions options;
         options.dataDirectory = dir;
         auto stores = engine::SqlitePreferenceStores::Open(options);
         stores->Plain().SetString("AppVersion", "0.1");
         for (int d : {1, 4, 6}) {
             std::vector<int> shorter(200 + d);
             for (std::size_t i = 0; i < shorter.size(); ++i) shorter[i] = static_cast<int>(i * 3);
             engine::PlainIntArray::Write(*stores, "OrderDay" + std::to_string(d), shorter);
         }
         args = {"--frames", "150"};
         level = "1:1:0";
     }},
    {"FoundWordsAndLevelComplete",
     [](const fs::path& base, const fs::path& dir, auto& args, auto& lines, std::string& level) {
         CopyFolder(base, dir);
         const Orders orders = ReadOrders(dir);
         const int done = Solve(WordsOf(orders.days[0][0]), 75, lines);
         args = {"--level", "1:0:0", "--frames", std::to_string(done + 150)};
         level = "1:0:0";
     }},
    {"CluesUsed",
     [](const fs::path& base, const fs::path& dir, auto& args, auto& lines, std::string& level) {
         CopyFolder(base, dir);
         for (int f = 80; f <= 200; f += 40) lines.push_back(std::to_string(f) + " tap clues");
         args = {"--level", "1:0:1", "--frames", "230"};
         level = "1:0:1";
     }},
    {"SurpriseReward",
     [](const fs::path& base, const fs::path& dir, auto& args, auto& lines, std::string& level) {
         CopyFolder(base, dir);
         const auto [day, at] = ReadOrders(dir).Find(77);
         const int done = Solve(WordsOf(77), 75, lines);
         level = LevelArg(day, at);
         args = {"--level", level, "--frames", std::to_string(done + 260)};
     }},
    {"RateGift",
     [](const fs::path& base, const fs::path& dir, auto& args, auto& lines, std::string& level) {
         CopyFolder(base, dir);
         const Orders orders = ReadOrders(dir);
         const int done = Solve(WordsOf(orders.days[0][67]), 75, lines);
         // Once the rate popup with its gift has faded in.
         lines.push_back(std::to_string(done + 285) + " tap buttonRateBisGreen");
         level = "1:0:67";
         args = {"--level", level, "--frames", std::to_string(done + 340)};
     }},
    {"LanguageChange",
     [](const fs::path& base, const fs::path& dir, auto& args, auto& lines, std::string& level) {
         CopyFolder(base, dir);
         lines = {"80 tap settings", "115 tap buttonLang", "125 tap buttonLang01", "160 tap buttonLang02"};
         args = {"--level", "1:0:2", "--frames", "220"};
         level = "1:0:2";
     }},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

struct FolderResult {
    int kills = 0;
    long acknowledged = 0;
    long lost = 0;
    long inFlight = 0;
    int killedInUnit = 0;  // kills that fell between a unit's log line and its saved line
    std::map<std::string, int> aimedAt;  // kills aimed at a unit, by what it saves
    std::vector<std::string> failures;
};

// The game started again on the folder, at the level: it must show the model's words and
// clues. What this run saves joins the model.
void CheckLevel(const fs::path& dir, const std::string& level, Model& model, FolderResult& result,
                const std::string& when) {
    const fs::path state = dir.parent_path() / (dir.filename().string() + "-state.json");
    const fs::path log = dir.parent_path() / (dir.filename().string() + "-again.jsonl");
    fs::remove(log);
    std::vector<std::string> args = Common(dir);
    for (const char* a : {"--frames", "100"}) args.push_back(a);
    args.insert(args.end(), {"--level", level, "--state-out", state.string(), "--save-log", log.string()});
    const fs::path errors = dir.parent_path() / (dir.filename().string() + "-again.err");
    if (const int status = RunGame(args, errors); status != 0) {
        result.failures.push_back(when + ": entering " + level + " again exited with " + std::to_string(status) +
                                  "; it said:\n" + ReadFile(errors));
        return;
    }
    const json shown = json::parse(ReadFile(state), nullptr, false);
    if (shown.is_discarded() || !shown["words"].is_array()) {
        result.failures.push_back(when + ": no board in the state file");
        return;
    }
    int lang = 0, day = 0, n = 0;
    std::sscanf(level.c_str(), "%d:%d:%d", &lang, &day, &n);
    const std::string wordsKey = "CurrentWords" + std::to_string(lang) + std::to_string(day) + std::to_string(n);
    std::vector<int> progress;
    if (auto it = model.find({"secure", wordsKey}); it != model.end())
        if (const auto* a = std::get_if<std::vector<int>>(&it->second)) progress = *a;
    if (progress.size() != shown["words"].size()) progress.assign(shown["words"].size(), 0);
    for (std::size_t i = 0; i < progress.size(); ++i) {
        const json& w = shown["words"][i];
        const std::string word = w["word"];
        // A word whose every letter a clue shows counts as found.
        const bool found = progress[i] == 50 || progress[i] >= static_cast<int>(word.size());
        const std::string clues = found ? "" : word.substr(0, static_cast<std::size_t>(progress[i]));
        if (w["found"] != found || w["clueLetters"] != clues)
            result.failures.push_back(when + ": " + level + " shows " + w.dump() + ", saved " + std::to_string(progress[i]));
    }
    // The clue count shown at exit is the saved one after what this run saved itself: a level
    // whose last word was saved found, but not its completion, completes on entering it again.
    const LogRead read = ReadLog(log);
    Model atExit = model;
    for (const Unit& u : read.saved) Apply(atExit, u.writes);
    int clues = 10;
    if (auto it = atExit.find({"secure", "Clues"}); it != atExit.end())
        if (const int* c = std::get_if<int>(&it->second)) clues = *c;
    if (shown["clues"] != clues) {
        std::string units;
        for (const Unit& u : read.saved) units += " " + u.writes.dump();
        result.failures.push_back(when + ": shows " + shown["clues"].dump() + " clues, saved " + std::to_string(clues) +
                                  "; this run saved" + units);
    }
    if (read.pending) result.failures.push_back(when + ": a run that ended normally left a unit unsaved");
    model = std::move(atExit);
}

std::string IntegrityCheck(const fs::path& db) {
    sqlite3* raw = nullptr;
    std::string out = "cannot open";
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return out;
}

FolderResult KillOneFolder(const Scenario& scenario, const fs::path& base, const fs::path& dir, unsigned seed) {
    FolderResult result;
    std::vector<std::string> extra, lines;
    std::string level;
    scenario.make(base, dir, extra, lines, level);
    const fs::path input = dir.parent_path() / (dir.filename().string() + "-input.txt");
    {
        std::ofstream out(input);
        for (const auto& l : lines) out << l << "\n";
    }
    std::vector<std::string> args = Common(dir);
    args.insert(args.end(), extra.begin(), extra.end());
    if (!lines.empty()) args.insert(args.end(), {"--input", input.string()});

    // The folder as the test made it, to start again from: the model holds only what the game
    // said it saved since.
    Model model;
    {
        engine::PrefsOptions options;
        options.dataDirectory = dir;
        auto stores = engine::SqlitePreferenceStores::Open(options);
    }
    const fs::path fixture = dir.parent_path() / (dir.filename().string() + "-fixture");
    CopyFolder(dir, fixture);
    // A whole run times the kills: each falls somewhere in it.
    const fs::path timing = dir.parent_path() / (dir.filename().string() + "-timing");
    fs::remove_all(timing);
    CopyFolder(dir, timing);
    const fs::path timingLog = dir.parent_path() / (dir.filename().string() + "-timing.jsonl");
    std::vector<std::string> timed = args;
    timed[2] = timing.string();
    timed.insert(timed.end(), {"--save-log", timingLog.string()});
    const auto t0 = std::chrono::steady_clock::now();
    if (RunGame(timed) != 0) {
        result.failures.push_back("an unkilled run failed");
        return result;
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    fs::remove_all(timing);
    // The units of a whole run: half of the kills aim at one of them.
    std::vector<std::string> unitKinds;
    for (const Unit& u : ReadLog(timingLog).saved) unitKinds.push_back(KindOf(u.writes));
    if (unitKinds.empty()) result.failures.push_back("an unkilled run saved nothing");

    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, span.count());
    std::bernoulli_distribution startOver(0.5);
    const int kills = KillsPerFolder();
    // A kill lands only when the run was still going; a run that ended first is not counted.
    for (int k = 0, tries = 0; result.kills < kills && tries < 3 * kills; ++k, ++tries) {
        const std::string when = std::string(scenario.name) + " seed " + std::to_string(seed) + " kill " + std::to_string(k);
        const fs::path log = dir.parent_path() / (dir.filename().string() + "-saves-" + std::to_string(k) + ".jsonl");
        std::vector<std::string> killed = args;
        killed.insert(killed.end(), {"--save-log", log.string()});
        const pid_t child = Start(killed);
        if (k % 2 == 0 || unitKinds.empty()) {
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        } else {
            // At a unit: once its log line is there, within the next few milliseconds.
            const std::size_t unit = std::uniform_int_distribution<std::size_t>(0, unitKinds.size() - 1)(random);
            WaitForPending(log, static_cast<long>(unit) + 1, child);
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
            ++result.aimedAt[unitKinds[unit]];
        }
        ::kill(child, SIGKILL);
        if (Wait(child) == 128 + SIGKILL) ++result.kills;

        const LogRead read = ReadLog(log);
        for (const Unit& u : read.saved) {
            Apply(model, u.writes);
            result.acknowledged += static_cast<long>(u.writes.size());
        }
        if (read.pending) ++result.killedInUnit;
        if (!fs::exists(dir / "prefs.db")) continue;
        if (const std::string check = IntegrityCheck(dir / "prefs.db"); check != "ok") {
            result.failures.push_back(when + ": integrity check says " + check);
            return result;
        }
        engine::PrefsOptions options;
        options.dataDirectory = dir;
        auto stores = engine::SqlitePreferenceStores::Open(options);
        if (!stores->Notices().empty()) result.failures.push_back(when + ": " + stores->Notices()[0]);
        // The unit in flight: whole or not at all.
        if (read.pending) {
            Model after = model;
            Apply(after, read.pending->writes);
            if (Differences(*stores, after).empty()) {
                model = after;
                ++result.inFlight;
            } else {
                // Not there whole: then none of it, where the old value is known.
                for (const auto& [key, value] : after) {
                    auto old = model.find(key);
                    if (old == model.end() || old->second == value) continue;
                    if (Stored(*stores, key, value) == value)
                        result.failures.push_back(when + ": unit " + std::to_string(read.pending->n) +
                                                  " half written: " + key.first + ":" + key.second);
                }
            }
        }
        const auto lost = Differences(*stores, model);
        result.lost += static_cast<long>(lost.size());
        for (std::size_t i = 0; i < lost.size() && i < 5; ++i) result.failures.push_back(when + ": " + lost[i]);
        // Every level order whole: its length and all its elements, or none.
        for (int d = 0; d < 7; ++d) {
            const std::string key = "OrderDay" + std::to_string(d);
            const int length = stores->Plain().GetInt(engine::PlainIntArray::LengthKey(key), 0);
            for (int i = 0; i < length; ++i)
                if (!stores->Plain().HasKey(engine::PlainIntArray::ElementKey(key, i))) {
                    result.failures.push_back(when + ": " + key + " half written");
                    break;
                }
        }
        stores.reset();
        CheckLevel(dir, level, model, result, when);
        if (!result.failures.empty()) return result;
        // Half of the time the next kill falls on the scenario's writes from the start again,
        // else on the run that goes on from this folder.
        if (startOver(random)) {
            fs::remove_all(dir);
            CopyFolder(fixture, dir);
            model.clear();
        }
    }
    return result;
}

class Kills : public ::testing::TestWithParam<Scenario> {};

TEST_P(Kills, AcknowledgedSavesSurviveSigkill) {
#ifdef VELMORA_NO_GAME_BINARY
    GTEST_SKIP() << "the game binary is not built here";
#endif
    const Scenario& scenario = GetParam();
    engine::TempFolder root;
    const fs::path base = root / "base";
    ASSERT_EQ(RunGame([&] {
                  auto a = Common(base);
                  a.insert(a.end(), {"--level", "1:0:0", "--frames", "1"});
                  return a;
              }()),
              0);
    // VELMORA_KILL_SEED replays a printed seed.
    const char* given = std::getenv("VELMORA_KILL_SEED");
    const unsigned seed = given && *given ? static_cast<unsigned>(std::stoul(given)) : std::random_device{}();
    std::printf("[ kills    ] %s: seed %u\n", scenario.name, seed);
    std::vector<std::future<FolderResult>> folders;
    for (int f = 0; f < kFolders; ++f)
        folders.push_back(std::async(std::launch::async, KillOneFolder, std::cref(scenario), base,
                                     root / ("data" + std::to_string(f)), seed + static_cast<unsigned>(f)));
    FolderResult total;
    for (auto& f : folders) {
        FolderResult r = f.get();
        total.kills += r.kills;
        total.acknowledged += r.acknowledged;
        total.lost += r.lost;
        total.inFlight += r.inFlight;
        total.killedInUnit += r.killedInUnit;
        for (const auto& [kind, n] : r.aimedAt) total.aimedAt[kind] += n;
        total.failures.insert(total.failures.end(), r.failures.begin(), r.failures.end());
    }
    std::printf("[ kills    ] %s: %d kills, %ld writes acknowledged, %ld lost; %d kills inside a unit, %ld of "
                "those units found whole, the rest not at all\n",
                scenario.name, total.kills, total.acknowledged, total.lost, total.killedInUnit, total.inFlight);
    std::string aimed;
    for (const auto& [kind, n] : total.aimedAt) aimed += " " + kind + " " + std::to_string(n);
    std::printf("[ kills    ] %s: aimed at writes of:%s\n", scenario.name, aimed.c_str());
    for (const auto& failure : total.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(total.lost, 0);
    EXPECT_EQ(total.kills, kFolders * KillsPerFolder());
}

INSTANTIATE_TEST_SUITE_P(Writes, Kills, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
