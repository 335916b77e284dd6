// The interface texts of a language: any bytes read as a text table over the English one,
// every label key present.

#include <string_view>

#include "Scripts/Parameters/InterfaceTexts.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    InterfaceTexts::Parse(json);
    const InterfaceTexts::Table& english = InterfaceTexts::Get(InterfaceTexts::kEnglish);
    const InterfaceTexts::Table table = InterfaceTexts::Build(json, "xx", &english);
    (void)table;
    return 0;
}
