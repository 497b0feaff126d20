#pragma once

#include "engine/FastTanh.h"
#include "engine/FloatPair.h"

/** The two ways the signal path can take a hyperbolic tangent. The filter models and the drive and
    clip stages are written once over a tanh policy: ExactTanh gives the reference arithmetic,
    RationalTanh the fast one the plug-in runs.
*/

/** fastTanh on every channel: the reference, within 2 ulp of std::tanh. */
struct ExactTanh
{
    static float apply (float x) noexcept         { return fastTanh (x); }
    static FloatPair apply (FloatPair x) noexcept { return x.map ([] (float v) { return fastTanh (v); }); }
};

/** A rational minimax fit of tanh (x) / x in x squared, degree 4 over 4, on both channels at once.
    Its error is below 3e-8 relative before rounding, a few float ulp after, and it costs one
    division and a handful of multiply-adds in two independent chains.
*/
struct RationalTanh
{
    template <typename Value>
    static Value apply (Value x) noexcept
    {
        // Beyond 9 tanh is 1 to within half an ulp. The constant comes first so a NaN passes through.
        x = minOf (Value (9.0f), maxOf (Value (-9.0f), x));

        const Value z = x * x;
        const Value z2 = z * z;

        const Value p = (Value (0.99999998f) + Value (0.13380967f) * z)
                      + (Value (3.4955141e-3f) + Value (2.0607725e-5f) * z) * z2
                      + Value (1.3352566e-8f) * (z2 * z2);

        const Value q = (Value (1.0f) + Value (0.46714283f) * z)
                      + (Value (2.5876711e-2f) + Value (3.2855074e-4f) * z) * z2
                      + Value (7.7757436e-7f) * (z2 * z2);

        return (x * p) / q;
    }
};
