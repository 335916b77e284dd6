#pragma once
// Ease curves: map the linear progress of an animation (0 to 1) to the share of the way
// from its start value to its end value.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    InExponential,
    OutExponential,
    Spring,  // overshoots the target, then settles exactly on it
    Punch,   // shakes about the start (0) and ends on it; scaled by the animation's amount
};

// The share at progress t; t is clamped to 0..1. Every curve gives exactly 0 at 0 and exactly
// 1 (0 for the punch) at 1.
float EvaluateEase(Ease ease, float t);

// Accepts the names as the game writes them, in any of the usual spellings: "linear",
// "easeInCubic", "in-cubic", "easeOutExpo", "out-exponential", "spring", "punch", ...
// Case, "ease" prefixes, dashes, underscores and blanks are ignored.
std::optional<Ease> ParseEase(std::string_view name);

// The canonical name ("linear", "easeInCubic", ..., "spring", "punch").
std::string_view EaseName(Ease ease);

}  // namespace engine
