/*
 * Sorts addresses by UrlPolicy into an opened and a refused list, each in call order with
 * duplicates kept.
 */
#include "engine/services/RecordingUrlOpener.h"

#include "engine/services/UrlPolicy.h"

namespace engine {

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!UrlPolicy::AllowOrLog(url)) {
        refused_.push_back(url);
        return false;
    }
    opened_.push_back(url);
    return true;
}

void RecordingUrlOpener::Clear() {
    opened_.clear();
    refused_.clear();
}

}  // namespace engine
