#pragma once
// Today's date in the local time zone, from the system clock.

#include <ctime>
#include <functional>

#include "engine/services/Services.h"

namespace engine {

class SystemDateSource final : public DateSource {
public:
    // `now` stands in for the system clock (tests); empty uses std::time.
    explicit SystemDateSource(std::function<std::time_t()> now = {});
    LocalDate Today() override;

private:
    std::function<std::time_t()> now_;
};

}  // namespace engine
