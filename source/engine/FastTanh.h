#pragma once

#include <cmath>

/** Hyperbolic tangent for the signal path.

    The models call tanh several times per sample in chains that depend on each other, so its
    latency sets the speed of the whole filter stage. glibc's tanhf goes through expm1f; this
    goes through the double exp instead, which is about twice as fast. Over every finite float it
    stays within 2 ulp of std::tanh (float) and is correctly rounded far more often.
*/
inline float fastTanh (float x) noexcept
{
    const double d = x;
    const double magnitude = std::fabs (d);

    // Near zero (e - 1) would cancel: the series is exact to well below a float ulp there.
    if (magnitude < 0.004)
    {
        const double d2 = d * d;
        return (float) (d * (1.0 + d2 * (-1.0 / 3.0 + d2 * (2.0 / 15.0))));
    }

    if (magnitude > 20.0)
        return std::copysign (1.0f, x);

    const double e = std::exp (2.0 * d);
    return (float) ((e - 1.0) / (e + 1.0));
}
