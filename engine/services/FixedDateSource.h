#pragma once
// A date that stays put, for tests: the game's "today" is whatever the test says.

#include "engine/services/Services.h"

namespace engine {

class FixedDateSource final : public DateSource {
public:
    explicit FixedDateSource(LocalDate date) : date_(date) {}
    // The day of the week is worked out from the calendar date.
    FixedDateSource(int year, int month, int day) : date_(MakeDate(year, month, day)) {}

    LocalDate Today() override { return date_; }
    void Set(LocalDate date) { date_ = date; }
    void Set(int year, int month, int day) { date_ = MakeDate(year, month, day); }

    // A calendar date with its day of the week (Sunday 0 to Saturday 6); throws on an invalid date.
    static LocalDate MakeDate(int year, int month, int day);

private:
    LocalDate date_;
};

}  // namespace engine
