// The timed input file of --input: any text is read as events or refused with the line at
// fault, and what is read is fed, frame by frame, into a running engine.

#include <algorithm>
#include <string>

#include "Scripts/Debug/InputScript.h"
#include "fuzz/SceneFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(text, &error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) fuzz::Broken("a refused input does not name its line");
        return 0;
    }
    static std::unique_ptr<engine::HeadlessPlatform> platform = fuzz::MakePlatform();
    const long last = std::min<long>(script->lastFrame(), 120);
    for (long frame = 0; frame <= last; ++frame) {
        script->Feed(platform->engine(), frame, 1280, [](const std::string&) {});
        script->ScreenshotsAfter(frame);
        platform->engine().Step(engine::HeadlessPlatform::kFrameTicks);
    }
    return 0;
}
