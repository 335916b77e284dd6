/*
 * Builds dates with the chrono calendar, which supplies both the validity check and the day of the
 * week.
 */
#include "engine/services/FixedDateSource.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace engine {

LocalDate FixedDateSource::MakeDate(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    // Checked before the weekday is computed, which needs a real date: 2023-2-29 throws, while
    // 2024-2-29 passes and gets weekday 4, a Thursday.
    if (month < 1 || day < 1 || !ymd.ok())
        throw std::invalid_argument("not a calendar date: " + std::to_string(year) + "-" + std::to_string(month) +
                                    "-" + std::to_string(day));
    LocalDate date;
    date.year = year;
    date.month = month;
    date.day = day;
    date.dayOfWeek = static_cast<int>(weekday{sys_days{ymd}}.c_encoding());  // Sunday 0
    return date;
}

}  // namespace engine
