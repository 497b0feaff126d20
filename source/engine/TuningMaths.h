#pragma once

#include <cmath>

/** The tan and exp the models' tunings take, whenever a modulated cutoff moves: once or twice per
    sample. Both come from Lambert's continued fraction for tan (and, with the signs turned, for
    tanh), cut after seven terms and written as one ratio of polynomials in x squared with integer
    coefficients. Evaluated in double over the ranges the tunings use, they stay within 1e-9
    relative of the true value, so the float a model keeps is the correctly rounded one all but
    very rarely, for a handful of multiply-adds and one division instead of a library call.
*/
struct TuningMaths
{
    /** The widest angle a tuning asks the tan of: pi times 0.49 of the sample rate, rounded up. */
    static constexpr double maxAngle = 1.5395;

    /** tan (x) for 0 <= x <= maxAngle; anything else goes to the library. */
    static double tan (double x) noexcept
    {
        if (! (x >= 0.0 && x <= maxAngle))
            return std::tan (x);

        const auto z = x * x;
        const auto p = ((-36.0 * z + 6930.0) * z - 270270.0) * z + 2027025.0;
        const auto q = (((z - 630.0) * z + 51975.0) * z - 945945.0) * z + 2027025.0;
        return x * p / q;
    }

    /** exp (y) for -2 maxAngle <= y <= 0, through tanh (-y / 2); anything else goes to the library. */
    static double exp (double y) noexcept
    {
        if (! (y <= 0.0 && y >= -2.0 * maxAngle))
            return std::exp (y);

        // With t = tanh (u) and u = -y / 2, exp (y) = (1 - t) / (1 + t); t is u p / q.
        const auto u = -0.5 * y;
        const auto z = u * u;
        const auto up = u * (((36.0 * z + 6930.0) * z + 270270.0) * z + 2027025.0);
        const auto q = (((z + 630.0) * z + 51975.0) * z + 945945.0) * z + 2027025.0;
        return (q - up) / (q + up);
    }
};
