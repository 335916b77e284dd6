/*
 * Fills a Services structure by creating one concrete object for each service the rest of the
 * program reaches through it. Both functions return the set by value, and the unique pointers
 * inside it own the objects.
 */
#include "engine/services/DefaultServices.h"

#include "engine/prefs/PreferenceStores.h"
#include "engine/services/EngineAppServices.h"
#include "engine/services/EnvLocaleSource.h"
#include "engine/services/FixedDateSource.h"
#include "engine/services/FixedLocaleSource.h"
#include "engine/services/FolderDesktopFiles.h"
#include "engine/services/LocalAppEvents.h"
#include "engine/services/MersenneRandomSource.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/SystemDateSource.h"
#include "engine/services/TempDesktopFiles.h"
#include "engine/services/XdgUrlOpener.h"

namespace engine {

Services MakeDefaultServices(std::string version, const std::filesystem::path& dataFolder) {
    Services s;
    s.random = std::make_unique<MersenneRandomSource>();
    s.date = std::make_unique<SystemDateSource>();
    s.locale = std::make_unique<EnvLocaleSource>();
    s.app = std::make_unique<EngineAppServices>(std::move(version));
    s.urls = std::make_unique<XdgUrlOpener>();
    // Held by its concrete type until the folder is set, then moved into the slot.
    auto analytics = std::make_unique<LocalAppEvents>();
    analytics->SetFolder(dataFolder);
    s.analytics = std::move(analytics);
    // The desktop folder is worked out once, here; a later change of HOME does not move it.
    s.desktop = std::make_unique<FolderDesktopFiles>(FolderDesktopFiles::UserDesktopFolder());
    return s;
}

Services MakeTestServices(const TestServicesOptions& options) {
    Services s;
    s.random = std::make_unique<MersenneRandomSource>(options.seed);
    s.date = std::make_unique<FixedDateSource>(options.date);
    s.locale = std::make_unique<FixedLocaleSource>(options.locale);
    s.app = std::make_unique<EngineAppServices>(options.version);
    s.urls = std::make_unique<RecordingUrlOpener>();
    // SetFolder is not called, unlike in the default set, so no folder is given for events.
    s.analytics = std::make_unique<LocalAppEvents>();
    s.desktop = std::make_unique<TempDesktopFiles>();
    return s;
}

}  // namespace engine
