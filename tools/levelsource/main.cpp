// levelsource: writes level-table source lines from "levels.txt" into "levelsOutput.txt" of a
// folder (the desktop folder unless --folder says otherwise). Not used for the shipped tables,
// which tools/levelbuilder writes without trimming any word.
//
//   levelsource cup [--folder DIR]   one word-set line per input line
//   levelsource vm  [--folder DIR]   one levelConfig line per input line, then the counts
//
// Messages go to standard error; the exit status is 0, or 1 on any failure (2: bad options).

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Scripts/CookingCodeLevelStrings.h"
#include "engine/services/FolderDesktopFiles.h"

int main(int argc, char** argv) {
    CLI::App app{"Level-table source lines from levels.txt (TAB-separated words, one level a line)", "levelsource"};
    std::string mode;
    std::string folder;
    app.add_option("mode", mode, "cup: word sets; vm: difficulty in the first field, then the words")
        ->required()
        ->check(CLI::IsMember({"cup", "vm"}));
    app.add_option("--folder", folder, "folder of levels.txt and levelsOutput.txt (default: the desktop folder)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    const std::filesystem::path dir = folder.empty() ? engine::FolderDesktopFiles::UserDesktopFolder() : std::filesystem::path(folder);
    engine::FolderDesktopFiles files(dir);
    const auto say = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
    const auto fail = [&dir](const std::string& message) {
        std::fprintf(stderr, "levelsource: %s (in %s)\n", message.c_str(), dir.string().c_str());
    };
    const bool ok = mode == "cup" ? CookingCodeLevelStrings::GenerateVMCup(files, say, fail)
                                  : CookingCodeLevelStrings::GenerateVM(files, say, fail);
    return ok ? 0 : 1;
}
