#pragma once
// The fade colour of a scene transition.

enum class LoadingMode : int {
    Black = 0,
    White = 1,
    // The configured flash colour (white).
    Orange = 2,
};
