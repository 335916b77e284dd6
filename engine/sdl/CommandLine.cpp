#include "engine/sdl/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace engine {

namespace {

bool ParseFrames(const std::string& text, long& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value <= 0) return false;
    out = value;
    return true;
}

}  // namespace

CommandLine::Result CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    AppOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            if (auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        auto flag = [&](bool& field) {
            if (inlineValue) {
                result.error = "option " + name + " takes no value";
                return;
            }
            field = true;
        };
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            result.error = "option " + name + " needs a value";
            return std::nullopt;
        };

        if (name == "--help" || name == "-h") {
            flag(o.help);
        } else if (name == "--version") {
            flag(o.version);
        } else if (name == "--offscreen") {
            flag(o.offscreen);
        } else if (name == "--data-dir") {
            if (auto v = value()) {
                if (v->empty()) result.error = "option --data-dir needs a folder";
                else o.dataDir = *v;
            }
        } else if (name == "--frames") {
            if (auto v = value()) {
                long n = 0;
                if (!ParseFrames(*v, n)) result.error = "option --frames needs a whole number above 0, not \"" + *v + "\"";
                else o.frames = n;
            }
        } else if (name == "--screenshot") {
            if (auto v = value()) {
                if (v->empty()) result.error = "option --screenshot needs a file name";
                else o.screenshot = *v;
            }
        } else if (name == "--font") {
            if (auto v = value()) {
                if (v->empty()) result.error = "option --font needs a font file";
                else o.fontFile = *v;
            }
        } else if (!name.empty() && name[0] == '-') {
            result.error = "unknown option " + name;
        } else {
            result.error = "unexpected argument \"" + name + "\"";
        }
        if (!result.ok()) return result;
    }
    return result;
}

std::string CommandLine::Usage(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "Velmora Cup, an anagram word game.\n"
           "\n"
           "Options:\n"
           "  -h, --help         show this help and exit\n"
           "      --version      show the version and exit\n"
           "      --data-dir DIR keep the saved game in DIR\n"
           "      --offscreen    run without a window (software drawing, fixed 1/60 s frames)\n"
           "      --frames N     stop after N frames\n"
           "      --screenshot PATH\n"
           "                     write the last frame to PATH as PNG\n"
           "      --font FILE    draw texts with this font file instead of DejaVu Sans\n";
}

}  // namespace engine
