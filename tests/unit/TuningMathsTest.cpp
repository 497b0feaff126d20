#include "engine/TuningMaths.h"

#include <gtest/gtest.h>

#include <cmath>

// The tunings' tan against the library's, in double, over the whole range it is used on: close
// enough that a float made from it is the correctly rounded one all but very rarely.
TEST (TuningMaths, TanStaysWithinOneBillionthOfTheLibraryUpToTheWidestTuningAngle)
{
    constexpr int steps = 100000;
    double worst = 0.0;

    for (int i = 1; i <= steps; ++i)
    {
        const auto x = TuningMaths::maxAngle * i / steps;
        worst = std::max (worst, std::abs (TuningMaths::tan (x) / std::tan (x) - 1.0));
    }

    EXPECT_LT (worst, 1.0e-9);
    EXPECT_EQ (TuningMaths::tan (0.0), 0.0);
}

TEST (TuningMaths, ValuesOutsideTheRangeGoToTheLibrary)
{
    for (const auto x : { -0.5, 1.6, 3.0, 10.0 })
        EXPECT_EQ (TuningMaths::tan (x), std::tan (x)) << x;

    EXPECT_TRUE (std::isnan (TuningMaths::tan (std::nan (""))));
}
