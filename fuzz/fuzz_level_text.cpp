// The embedded level texts: any bytes make a table of word sets without crashing.

#include <string_view>

#include "Scripts/Parameters/LevelText.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string_view text = LevelText::View(data, size);
    const LevelTable table = LevelText::Parse(text, "fuzz");
    std::size_t letters = 0;
    for (const WordSet& set : table)
        for (const std::string& word : set) letters += word.size();
    if (letters > size) fuzz::Broken("a table holds more than its text");
    return 0;
}
