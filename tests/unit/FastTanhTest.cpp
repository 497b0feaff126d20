/*
 * Checks fastTanh against std::tanh. A sweep over a spaced sample of finite float bit patterns of
 * both signs records the worst distance in representable floats, which must stay at most 2. A
 * second test pins exact results for infinities, huge inputs, NaN, signed zeros and the smallest
 * denormal.
 */
#include "engine/FastTanh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
    // Distance in representable floats, across zero as well.
    std::int64_t ulpDistance (float a, float b)
    {
        auto ordered = [] (float f)
        {
            std::int32_t bits;
            std::memcpy (&bits, &f, sizeof (bits));
            // Negative floats are mirrored below zero so the integer order follows the float
            // order. -0.0f (bits INT32_MIN) maps to 0 like +0.0f, and -denorm_min maps to -1, one
            // step from zero.
            return bits < 0 ? (std::int64_t) std::numeric_limits<std::int32_t>::min() - bits : (std::int64_t) bits;
        };

        return std::llabs (ordered (a) - ordered (b));
    }
} // namespace

TEST (FastTanh, StaysWithinTwoUlpOfTheStandardTanhAcrossTheFloats)
{
    std::int64_t worst = 0;
    float worstAt = 0.0f;

    // Every 61st bit pattern of both signs: about 70 million values, every exponent covered.
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 61)
    {
        for (const auto sign : { 0u, 0x80000000u })
        {
            // Every pattern below 0x7f800000u, the pattern of infinity, is a finite magnitude;
            // OR-ing in the sign bit adds the matching negative value.
            const auto pattern = bits | sign;
            float x;
            std::memcpy (&x, &pattern, sizeof (x));

            const auto distance = ulpDistance (fastTanh (x), std::tanh (x));

            if (distance > worst)
            {
                worst = distance;
                worstAt = x;
            }
        }
    }

    EXPECT_LE (worst, 2) << "at " << worstAt;
}

TEST (FastTanh, SpecialValuesBehaveLikeTheStandardTanh)
{
    const float inf = std::numeric_limits<float>::infinity();

    EXPECT_EQ (fastTanh (inf), 1.0f);
    EXPECT_EQ (fastTanh (-inf), -1.0f);
    // 1.0e30f must round to exactly 1.0f, not merely approach it.
    EXPECT_EQ (fastTanh (1.0e30f), 1.0f);
    EXPECT_TRUE (std::isnan (fastTanh (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
    // EXPECT_EQ cannot tell -0.0f from 0.0f, so the sign bit is checked on its own.
    EXPECT_TRUE (std::signbit (fastTanh (-0.0f)));
    EXPECT_EQ (fastTanh (std::numeric_limits<float>::denorm_min()), std::numeric_limits<float>::denorm_min());
}
