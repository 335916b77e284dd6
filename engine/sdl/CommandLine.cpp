/*
 * Turns argument strings into AppOptions plus an error text, and prints the help from the same
 * option list. The constructor registers the engine's options with CLI11, and parsing writes
 * straight into options_. Read first tidies the arguments, lets CLI11 parse them, then turns
 * whatever was left over into an error. error_ is shared by Read and the value callbacks, and the
 * first problem found is the one reported.
 */
#include "engine/sdl/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>

#include "engine/services/OutputFile.h"

namespace engine {

namespace {

// Stands for "no value given", which CLI11 otherwise reports without naming the option.
const std::string kNoValue = "\x01";

// Width of the names column in Help; longer names push their description to the next line.
constexpr std::size_t kNamesWidth = 18;

// Leaves `out` alone on failure. The first character must be a digit because strtol itself would
// skip blanks and take a sign: " 5" and "+5" are refused here, "12x" by the end check, "0" by the
// range check.
bool ParseFrames(const std::string& text, long& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    // strtol sets errno on overflow but does not clear it on success, so an old value would refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value <= 0) return false;
    out = value;
    return true;
}

}  // namespace

CommandLine::CommandLine(std::string program) : program_(std::move(program)), app_(std::make_unique<CLI::App>()) {
    app_->set_help_flag();  // --help is an ordinary flag: the help text is ours
    app_->allow_extras();   // unknown options and stray words are told in our own words
    // The callbacks keep a reference to this member, so the object must stay in place as long as
    // app_ can parse.
    AppOptions& o = options_;
    AddFlag("-h,--help", "show this help and exit", o.help);
    AddFlag("--version", "show the version and exit", o.version);
    AddValue("--data-dir", "DIR", "keep the saved game in DIR", [&o](const std::string& v) -> std::string {
        if (v.empty()) return "needs a folder";
        o.dataDir = v;
        return "";
    });
    AddFlag("--offscreen", "run without a window (software drawing, fixed 1/60 s frames)", o.offscreen);
    AddValue("--frames", "N", "stop after N frames", [&o](const std::string& v) -> std::string {
        long n = 0;
        if (!ParseFrames(v, n)) return "needs a whole number above 0, not \"" + v + "\"";
        o.frames = n;
        return "";
    });
    AddValue("--screenshot", "PATH", "write the last frame to PATH as PNG", [&o](const std::string& v) -> std::string {
        if (v.empty()) return "needs a file name";
        // Asked while parsing, so a refused path is reported as a bad option before any frame is
        // drawn.
        if (std::string why = OutputFile::Refusal(v); !why.empty()) return why;
        o.screenshot = v;
        return "";
    });
    AddValue("--font", "FILE", "draw texts with this font file instead of DejaVu Sans",
             [&o](const std::string& v) -> std::string {
                 if (v.empty()) return "needs a font file";
                 o.fontFile = v;
                 return "";
             });
    AddFlag("--developer", "developer mode: the keys L, O, E (erases every save) and C act", o.developer);
    AddValue("--stop-in-scene", "NAME", "stop after the first frame drawn in scene NAME",
             [&o](const std::string& v) -> std::string {
                 if (v.empty()) return "needs a scene name";
                 o.stopInScene = v;
                 return "";
             });
}

// Defined here because the header only declares CLI::App, and unique_ptr needs the whole type to
// delete it.
CommandLine::~CommandLine() = default;

// `flag` is bound by reference and written during Read, so it must outlive the parse.
void CommandLine::AddFlag(const std::string& names, const std::string& description, bool& flag) {
    app_->add_flag(names, flag, description);
}

void CommandLine::AddValue(const std::string& names, const std::string& valueName, const std::string& description,
                           Take take) {
    // The last name is the one used in messages: "-h,--help" gives "--help". Without a comma rfind
    // returns npos, and npos + 1 wraps to 0, which keeps the whole string.
    const std::string name = names.substr(names.rfind(',') + 1);
    CLI::Option* option = app_->add_option(
        names,
        [this, name, take = std::move(take)](const CLI::results_t& results) {
            // Returning true even for a bad value keeps CLI11 from raising its own error; the
            // reason travels in error_. Once that is set, later values are not taken.
            if (!error_.empty() || results.empty()) return true;
            if (results.back() == kNoValue) {
                error_ = "option " + name + " needs a value";
            } else if (std::string why = take(results.back()); !why.empty()) {
                error_ = "option " + name + " " + why;
            }
            return true;
        },
        description);
    // Zero values allowed so that a bare "--frames" reaches the callback as kNoValue.
    option->type_name(valueName)->expected(0, 1)->default_str(kNoValue)->allow_extra_args(false);
    // Only the last value is checked as well as kept: "--frames x --frames 5" is accepted as 5.
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CommandLine::Result CommandLine::Read(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Read(args);
}

// options_ is not reset here, so values from an earlier call would show through in a second one.
CommandLine::Result CommandLine::Read(const std::vector<std::string>& args) {
    error_.clear();
    std::vector<std::string> given;
    for (const std::string& arg : args) {
        const auto equals = arg.find('=');
        const CLI::Option* option = nullptr;
        // Short options and words without "=" go to CLI11 unchanged. An unknown name gives null
        // here and ends among the leftovers below.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos)
            option = app_->get_option_no_throw(arg.substr(0, equals));
        if (option && option->get_expected_max() == 0) {
            // CLI11 would read "--offscreen=true" as the flag; a flag takes no value at all.
            error_ = "option " + arg.substr(0, equals) + " takes no value";
            break;
        }
        if (option && equals + 1 == arg.size()) {
            // CLI11 reads "--opt=" as "--opt" without a value; it is an empty value.
            given.push_back(arg.substr(0, equals));
            // "--data-dir=" thus reaches its Take as an empty string and is told "needs a folder",
            // not "needs a value".
            given.emplace_back();
            continue;
        }
        given.push_back(arg);
    }
    // Leaves before CLI11 has parsed anything, so no option of this call has been applied.
    if (!error_.empty()) return Result{options_, error_};
    // CLI11 takes its arguments last first.
    std::vector<std::string> reversed(given.rbegin(), given.rend());
    try {
        app_->parse(reversed);
    } catch (const CLI::ParseError& e) {
        // A reason already given by a callback is kept over CLI11's own text.
        if (error_.empty()) error_ = e.what();
    }
    // Only the first leftover is named, and without its value: "--colour=red" is reported as
    // "unknown option --colour".
    if (error_.empty() && !app_->remaining().empty()) {
        std::string first = app_->remaining().front();
        if (!first.empty() && first[0] == '-')
            error_ = "unknown option " + first.substr(0, first.find('='));
        else
            error_ = "unexpected argument \"" + first + "\"";
    }
    Result result;
    // Filled in even when there is an error, so the options may be partly set; callers must look
    // at ok() first.
    result.options = options_;
    result.error = error_;
    return result;
}

std::string CommandLine::Help() const {
    std::string text = "Usage: " + program_ +
                       " [options]\n"
                       "Velmora Cup, an anagram word game.\n"
                       "\n"
                       "Options:\n";
    for (const CLI::Option* option : app_->get_options()) {
        std::string names;
        for (const std::string& s : option->get_snames()) names += "-" + s + ", ";
        // Four blanks take the place of "-h, ", so that the long names line up.
        if (names.empty()) names = "    ";
        if (!option->get_lnames().empty()) names += "--" + option->get_lnames().front();
        if (option->get_expected_max() > 0) names += " " + option->get_type_name();
        text += "  " + names;
        // "-h, --help" has 10 characters and gets 8 blanks; "    --data-dir DIR" has exactly 18
        // and needs none; "    --screenshot PATH" has 21, so its description starts on a new line
        // after 20 blanks.
        if (names.size() < kNamesWidth)
            text += std::string(kNamesWidth - names.size(), ' ');
        else if (names.size() > kNamesWidth)
            text += "\n" + std::string(2 + kNamesWidth, ' ');
        text += " " + option->get_description() + "\n";
    }
    return text;
}

// Each static call builds its own CommandLine, so nothing carries over from one parse to the next.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) { return CommandLine().Read(args); }

CommandLine::Result CommandLine::Parse(int argc, char** argv) { return CommandLine().Read(argc, argv); }

std::string CommandLine::Usage(const std::string& program) { return CommandLine(program).Help(); }

}  // namespace engine
