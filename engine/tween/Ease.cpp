#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Spring: a damped cosine around the target whose swing is also scaled down by (1 - t), so
// that it lands on the target exactly at the end. First overshoot about 15 % near t = 0.32.
constexpr float kSpringDamping = 4.0f;
constexpr float kSpringFrequency = 2.5f * kPi;

// Punch: a sine that swings first towards the amount, two and a half times, with a swing
// that shrinks as (1 - t)^2 and is exactly 0 at both ends.
constexpr float kPunchFrequency = 5.0f * kPi;

struct NamedEase {
    std::string_view key;  // normalised spelling
    Ease ease;
};

constexpr std::array kNames{
    NamedEase{"linear", Ease::Linear},
    NamedEase{"incubic", Ease::InCubic},
    NamedEase{"outcubic", Ease::OutCubic},
    NamedEase{"inoutcubic", Ease::InOutCubic},
    NamedEase{"insine", Ease::InSine},
    NamedEase{"inexpo", Ease::InExponential},
    NamedEase{"inexponential", Ease::InExponential},
    NamedEase{"outexpo", Ease::OutExponential},
    NamedEase{"outexponential", Ease::OutExponential},
    NamedEase{"spring", Ease::Spring},
    NamedEase{"punch", Ease::Punch},
};

}  // namespace

float EvaluateEase(Ease ease, float t) {
    if (!(t > 0.0f)) t = 0.0f;  // NaN counts as the start
    if (t > 1.0f) t = 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InSine:
            if (t == 1.0f) return 1.0f;
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::InExponential:
            if (t == 0.0f) return 0.0f;
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExponential:
            if (t == 1.0f) return 1.0f;
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::Spring:
            return 1.0f - std::exp(-kSpringDamping * t) * std::cos(kSpringFrequency * t) * (1.0f - t);
        case Ease::Punch: {
            const float rest = 1.0f - t;
            return rest * rest * std::sin(kPunchFrequency * t);
        }
    }
    return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (key.starts_with("ease") && key.size() > 4) key.erase(0, 4);
    for (const auto& n : kNames)
        if (n.key == key) return n.ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "linear";
        case Ease::InCubic: return "easeInCubic";
        case Ease::OutCubic: return "easeOutCubic";
        case Ease::InOutCubic: return "easeInOutCubic";
        case Ease::InSine: return "easeInSine";
        case Ease::InExponential: return "easeInExpo";
        case Ease::OutExponential: return "easeOutExpo";
        case Ease::Spring: return "spring";
        case Ease::Punch: return "punch";
    }
    return "linear";
}

}  // namespace engine
