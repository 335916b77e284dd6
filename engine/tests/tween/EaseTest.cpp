// Ease curves (golden values) and the names the game writes them with.

#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// Holds EvaluateEase to fixed numbers and ParseEase to the spellings it must accept or refuse. The
// kGoldens table also supplies the list of curves for the end-point test and for the round trip
// through EaseName, so a curve left out of it goes untested there. A separate scan looks for the
// extremes of the two swinging curves, which five samples would miss.
struct Golden {
    Ease ease;
    std::array<float, 5> at;  // values at t = 0.1, 0.25, 0.5, 0.75, 0.9
};

// Paired by index with Golden::at, so the order here and in the rows must stay the same.
constexpr std::array<float, 5> kSamples{0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

// Values are rounded to six decimals and so need a tolerance. InCubic at 0.25 is 0.25 cubed,
// 0.015625; OutExponential at 0.5 is 1 - 2^-5 = 0.96875.
const Golden kGoldens[] = {
    {Ease::Linear, {0.100000f, 0.250000f, 0.500000f, 0.750000f, 0.900000f}},
    {Ease::InCubic, {0.001000f, 0.015625f, 0.125000f, 0.421875f, 0.729000f}},
    {Ease::OutCubic, {0.271000f, 0.578125f, 0.875000f, 0.984375f, 0.999000f}},
    {Ease::InOutCubic, {0.004000f, 0.062500f, 0.500000f, 0.937500f, 0.996000f}},
    {Ease::InSine, {0.012312f, 0.076120f, 0.292893f, 0.617317f, 0.843566f}},
    {Ease::InExponential, {0.001953f, 0.005524f, 0.031250f, 0.176777f, 0.500000f}},
    {Ease::OutExponential, {0.500000f, 0.823223f, 0.968750f, 0.994476f, 0.998047f}},
    {Ease::Spring, {0.573411f, 1.105586f, 1.047848f, 0.988501f, 0.998068f}},
    {Ease::Punch, {0.810000f, -0.397748f, 0.250000f, -0.044194f, 0.010000f}},
};

TEST(EaseTest, CurvesMatchTheirGoldenValues) {
    for (const Golden& g : kGoldens)
        for (std::size_t i = 0; i < kSamples.size(); ++i)
            EXPECT_NEAR(EvaluateEase(g.ease, kSamples[i]), g.at[i], 2e-5f)
                << EaseName(g.ease) << " at t=" << kSamples[i];
}

TEST(EaseTest, EveryCurveStartsAndEndsExactly) {
    for (const Golden& g : kGoldens) {
        // Punch is an offset that dies away, so it returns to 0 where the others reach 1.
        const float end = g.ease == Ease::Punch ? 0.0f : 1.0f;
        // Compared without a tolerance: the bare formula 2^(10(t-1)) gives InExponential about
        // 0.00098 at 0, which would fail here.
        EXPECT_EQ(EvaluateEase(g.ease, 0.0f), 0.0f) << EaseName(g.ease);
        EXPECT_EQ(EvaluateEase(g.ease, 1.0f), end) << EaseName(g.ease);
        // Progress outside 0..1 is clamped.
        EXPECT_EQ(EvaluateEase(g.ease, -0.5f), 0.0f) << EaseName(g.ease);
        EXPECT_EQ(EvaluateEase(g.ease, 1.5f), end) << EaseName(g.ease);
    }
}

TEST(EaseTest, SpringOvershootsAndPunchSwingsBothWays) {
    float springMax = 0, punchMin = 0, punchMax = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.0f;
        springMax = std::max(springMax, EvaluateEase(Ease::Spring, t));
        punchMin = std::min(punchMin, EvaluateEase(Ease::Punch, t));
        punchMax = std::max(punchMax, EvaluateEase(Ease::Punch, t));
    }
    EXPECT_GT(springMax, 1.1f);
    EXPECT_LT(springMax, 1.25f);
    EXPECT_GT(punchMax, 0.8f);  // first swing goes the way of the amount
    // The trough falls between the golden samples: 0.25 gives only -0.397748, which would not
    // pass.
    EXPECT_LT(punchMin, -0.4f);
}

// Case, hyphens, underscores and a leading "ease" make no difference, and "expo" is short for
// "exponential". The bare prefix or one letter too many gives nullopt, not the nearest match.
TEST(EaseTest, NamesAreReadInTheUsualSpellings) {
    const struct {
        const char* name;
        std::optional<Ease> ease;
    } cases[] = {
        {"linear", Ease::Linear},
        {"easeInCubic", Ease::InCubic},
        {"in-cubic", Ease::InCubic},
        {"easeOutCubic", Ease::OutCubic},
        {"out-cubic", Ease::OutCubic},
        {"easeInOutCubic", Ease::InOutCubic},
        {"in-out-cubic", Ease::InOutCubic},
        {"easeInSine", Ease::InSine},
        {"in-sine", Ease::InSine},
        {"easeInExpo", Ease::InExponential},
        {"in-exponential", Ease::InExponential},
        {"easeOutExpo", Ease::OutExponential},
        {"out-exponential", Ease::OutExponential},
        {"OutExponential", Ease::OutExponential},
        {"ease_out_expo", Ease::OutExponential},
        {"spring", Ease::Spring},
        {"punch", Ease::Punch},
        {"", std::nullopt},
        {"ease", std::nullopt},
        {"bounce", std::nullopt},
        {"easeOutExpoo", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseEase(c.name), c.ease) << '"' << c.name << '"';
    for (const Golden& g : kGoldens) EXPECT_EQ(ParseEase(EaseName(g.ease)), g.ease);
}

}  // namespace
