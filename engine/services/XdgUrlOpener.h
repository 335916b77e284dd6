#pragma once
// Opens addresses with the desktop's opener program (xdg-open), started directly with an
// argument vector: the address is one argument and no shell ever reads it.

#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

class XdgUrlOpener final : public UrlOpener {
public:
    // `program` is looked up on PATH.
    explicit XdgUrlOpener(std::string program = "xdg-open");
    ~XdgUrlOpener() override;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;

    // Refuses (and logs) addresses UrlPolicy does not allow; true once the opener has started.
    bool Open(const std::string& url) override;
    // Waits for every opener started so far to finish (tests).
    void WaitForAll();

private:
    void ReapFinished();
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace engine
