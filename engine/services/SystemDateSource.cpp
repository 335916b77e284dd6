/*
 * Turns a clock reading into a local calendar date.
 */
#include "engine/services/SystemDateSource.h"

namespace engine {

SystemDateSource::SystemDateSource(std::function<std::time_t()> now) : now_(std::move(now)) {}

LocalDate SystemDateSource::Today() {
    const std::time_t t = now_ ? now_() : std::time(nullptr);
    std::tm local{};
    // A failed conversion gives LocalDate's defaults, Thursday 1 January 1970.
    if (!localtime_r(&t, &local)) return {};
    LocalDate date;
    // Years count from 1900 and months from 0: 124 and 0 become January 2024.
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    date.dayOfWeek = local.tm_wday;  // Sunday 0 to Saturday 6, as the game numbers them
    return date;
}

}  // namespace engine
