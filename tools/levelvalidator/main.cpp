// Command line: levelvalidator --profile FILE --config FILE --table FILE [--denied FILE] [--variants FILE]... [--report]
// Exits 0 when every target holds, 1 when one fails, 2 on bad arguments or unreadable files.

#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/levelvalidator/LevelValidator.h"

// Collects the options into local strings, then loads the variant pairs, the profile, the
// configuration and the denied words to build one Validator, which checks the parsed table.
// Results go to standard output, while argument errors and exceptions go to standard error, so a
// caller can tell a failed target from a run that never finished.
int main(int argc, char** argv) {
    std::string profile, config, table, denied, variantsFile;
    std::vector<std::string> variants;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i only when a value follows, and takes that value as it stands: "--table --report"
        // makes "--report" the table path.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // An option without its value makes next return false, so it falls through to the error
        // below. A repeated option keeps its last value, whereas --variants accumulates.
        if ((arg == "--profile" && next(profile)) || (arg == "--config" && next(config)) || (arg == "--table" && next(table)) ||
            (arg == "--denied" && next(denied)))
            continue;
        if (arg == "--variants" && next(variantsFile)) {
            variants.push_back(variantsFile);
            continue;
        }
        if (arg == "--report") {
            report = true;
            continue;
        }
        std::cerr << "unknown or incomplete argument: " << arg << "\n";
        return 2;
    }
    if (profile.empty() || config.empty() || table.empty()) {
        std::cerr << "usage: levelvalidator --profile FILE --config FILE --table FILE [--denied FILE] [--variants FILE]... [--report]\n";
        return 2;
    }
    try {
        std::set<std::pair<std::string, std::string>> pairs;
        // A pair listed in several files is kept once, since merge leaves duplicates behind in the
        // temporary set.
        for (const auto& v : variants) pairs.merge(levelvalidator::ParseWordPairs(levelvalidator::ReadFile(v)));
        levelvalidator::Validator validator(nlohmann::json::parse(levelvalidator::ReadFile(profile)),
                                            nlohmann::json::parse(levelvalidator::ReadFile(config)),
                                            denied.empty() ? std::set<std::string>{}
                                                           : levelvalidator::ParseWordList(levelvalidator::ReadFile(denied)),
                                            std::move(pairs));
        const auto result = validator.Check(levelvalidator::ParseTable(levelvalidator::ReadFile(table)));
        for (const auto& e : result.errors) std::cout << "FAIL " << e << "\n";
        for (const auto& w : result.waivers) std::cout << "WAIVED " << w << "\n";
        if (report)
            for (const auto& r : result.report) std::cout << r << "\n";
        // Waivers don't affect the verdict or exit code, as Ok looks at errors alone.
        std::cout << table << ": " << (result.Ok() ? "all targets hold" : std::to_string(result.errors.size()) + " targets fail") << "\n";
        return result.Ok() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "levelvalidator: " << e.what() << "\n";
        return 2;
    }
}
