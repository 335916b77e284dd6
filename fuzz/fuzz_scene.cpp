// A scene file of any bytes, loaded as the scene flow loads one and run for a few frames with
// the game's scripts: a damaged scene is refused or built as far as it reads, and never crashes.

#include "fuzz/SceneFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    fuzz::WriteFile(fuzz::AssetsRoot() / "Scenes" / "fuzz.json", data, size);
    auto platform = fuzz::MakePlatform();
    engine::Engine& engine = platform->engine();
    if (engine.resources().LoadScene("fuzz")) {
        engine.LoadSceneNow("fuzz");
        fuzz::StepFrames(*platform, 3);
    }
    return 0;
}
