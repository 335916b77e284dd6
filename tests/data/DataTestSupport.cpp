/*
 * Hands back a new MemoryStores as preference stores, whatever folder is passed.
 */
#include "DataTestSupport.h"

namespace data_test {

std::unique_ptr<engine::PreferenceStores> OpenTestStores(const std::filesystem::path&) {
    return std::make_unique<MemoryStores>();
}

}  // namespace data_test
