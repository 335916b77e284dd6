// A template file of any bytes, instantiated as the board instantiates its tiles, twice, under
// a scene object and at the root, then run for a frame.

#include "fuzz/SceneFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    fuzz::WriteFile(fuzz::AssetsRoot() / "Templates" / "fuzzTemplate.json", data, size);
    auto platform = fuzz::MakePlatform();
    engine::Engine& engine = platform->engine();
    if (auto tmpl = engine.resources().LoadTemplate("Templates/fuzzTemplate")) {
        engine::GameObject& first = engine.Instantiate(*tmpl);
        engine.Instantiate(*tmpl, &first);
        fuzz::StepFrames(*platform, 1);
    }
    return 0;
}
