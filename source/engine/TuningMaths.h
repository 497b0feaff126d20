#pragma once

#include <cmath>

/** The tan the models' tunings take whenever a modulated cutoff moves: once or twice per sample.
    It comes from Lambert's continued fraction for tan, cut after seven terms and written as one
    ratio of polynomials in x squared with integer coefficients. Evaluated in double up to the
    widest tuning angle it stays within 1e-9 relative of the true value, so the float a model keeps
    is the correctly rounded one all but very rarely, for a handful of multiply-adds and one
    division instead of the library's slower reduction.
*/
struct TuningMaths
{
    /** The widest angle a tuning asks the tan of, pi fc / fs for a cutoff of 0.49 fs, rounded up. */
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
};
