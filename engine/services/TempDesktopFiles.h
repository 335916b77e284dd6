#pragma once
// Desktop files in a fresh temporary folder that is removed with the object (tests).

#include "engine/services/FolderDesktopFiles.h"

namespace engine {

class TempDesktopFiles final : public FolderDesktopFiles {
public:
    TempDesktopFiles();
    ~TempDesktopFiles() override;
    TempDesktopFiles(const TempDesktopFiles&) = delete;
    TempDesktopFiles& operator=(const TempDesktopFiles&) = delete;

    // A new empty folder under the system's temporary folder; throws when none can be made.
    static std::filesystem::path MakeTempFolder(const std::string& prefix);
};

}  // namespace engine
