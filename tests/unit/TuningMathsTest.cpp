#include "engine/TuningMaths.h"

#include <gtest/gtest.h>

#include <cmath>

// The tunings' tan and exp against the library's, in double, over the whole range each is used on:
// close enough that a float made from them is the correctly rounded one all but very rarely.
TEST (TuningMaths, TanAndExpStayWithinOneBillionthOfTheLibraryOverTheirRange)
{
    constexpr int steps = 100000;
    double worstTan = 0.0, worstExp = 0.0;

    for (int i = 1; i <= steps; ++i)
    {
        const auto x = TuningMaths::maxAngle * i / steps;
        worstTan = std::max (worstTan, std::abs (TuningMaths::tan (x) / std::tan (x) - 1.0));

        const auto y = -2.0 * x;
        worstExp = std::max (worstExp, std::abs (TuningMaths::exp (y) / std::exp (y) - 1.0));
    }

    EXPECT_LT (worstTan, 1.0e-9);
    EXPECT_LT (worstExp, 1.0e-9);
    EXPECT_EQ (TuningMaths::tan (0.0), 0.0);
    EXPECT_EQ (TuningMaths::exp (0.0), 1.0);
}

TEST (TuningMaths, ValuesOutsideTheRangeGoToTheLibrary)
{
    for (const auto x : { -0.5, 1.6, 3.0, 10.0 })
        EXPECT_EQ (TuningMaths::tan (x), std::tan (x)) << x;

    for (const auto y : { 0.5, -3.2, -20.0 })
        EXPECT_EQ (TuningMaths::exp (y), std::exp (y)) << y;

    EXPECT_TRUE (std::isnan (TuningMaths::tan (std::nan (""))));
    EXPECT_TRUE (std::isnan (TuningMaths::exp (std::nan (""))));
}
