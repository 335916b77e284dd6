/*
 * Gives a colour scheme's name by its enum value and throws for values outside 0 to 14.
 */
#include "Scripts/Parameters/GameParameters.h"

#include <stdexcept>
#include <string>

std::string_view GameParameters::NameOf(colorsList member) {
    const int value = static_cast<int>(member);
    if (value < 0 || value >= colorsCount)
        throw std::out_of_range("no colour scheme " + std::to_string(value));
    return colorsListNames[static_cast<std::size_t>(value)];
}
