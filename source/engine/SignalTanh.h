#pragma once

#include "engine/FastTanh.h"
#include "engine/FloatPair.h"

/** The ways the signal path can take a hyperbolic tangent. The filter models and the drive and
    clip stages are written once over a tanh policy: ExactTanh gives the reference arithmetic,
    RationalTanh and FloatRationalTanh the fast ones the plug-in runs, chosen per model.
*/

/** fastTanh on every channel: the reference, within 2 ulp of std::tanh. */
struct ExactTanh
{
    static float apply (float x) noexcept         { return fastTanh (x); }
    static FloatPair apply (FloatPair x) noexcept { return x.map ([] (float v) { return fastTanh (v); }); }
};

/** A rational minimax fit of tanh (x) / x in x squared, degree 5 over 5, on both channels at once.
    Its error is below 4e-11 relative and it is evaluated in double precision, so the float result
    is the correctly rounded tanh, as the reference's is, all but very rarely. It costs one division and two short independent
    chains of multiply-adds, where the reference goes through a full exp.
*/
struct RationalTanh
{
    template <typename Value>
    static Value rational (Value x) noexcept
    {
        // Beyond 9 tanh is 1 to within half an ulp. The constant comes first so a NaN passes through.
        // The square is limited on its own, beside x, which keeps one step off the chain a model's
        // feedback runs through; it is the square of the limited x all the same.
        const Value z = minOf (Value (81.0), x * x);
        x = minOf (Value (9.0), maxOf (Value (-9.0), x));
        const Value z2 = z * z;

        const Value z4 = z2 * z2;

        const Value p = (Value (0.9999999999661907) + Value (0.14099963323210155) * z)
                      + (Value (0.004426953615581258) + Value (4.2299638467074494e-05) * z) * z2
                      + (Value (1.1132488335805954e-07) + Value (3.6837347169258155e-11) * z) * z4;

        const Value q = (Value (1.0) + Value (0.4743329661862152) * z)
                      + (Value (0.02920460970967006) + Value (0.0005010274546121804) * z) * z2
                      + (Value (2.6062617803419555e-06) + Value (2.956695853555025e-09) * z) * z4;

        return (x * p) / q;
    }

    static float apply (float x) noexcept { return (float) rational ((double) x); }

    static FloatPair apply (FloatPair x) noexcept
    {
       #if DORVANE_FLOATPAIR_SSE2
        return FloatPair (_mm_cvtpd_ps (rational (DoublePair { _mm_cvtps_pd (x.v) }).v));
       #else
        return x.map ([] (float v) { return apply (v); });
       #endif
    }

private:
   #if DORVANE_FLOATPAIR_SSE2
    // Just enough of a pair of doubles for the fit above.
    struct DoublePair
    {
        __m128d v;

        DoublePair (double both) noexcept : v (_mm_set1_pd (both)) {}
        DoublePair (__m128d native) noexcept : v (native) {}

        friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return _mm_add_pd (a.v, b.v); }
        friend DoublePair operator* (DoublePair a, DoublePair b) noexcept { return _mm_mul_pd (a.v, b.v); }
        friend DoublePair operator/ (DoublePair a, DoublePair b) noexcept { return _mm_div_pd (a.v, b.v); }
        friend DoublePair minOf (DoublePair a, DoublePair b) noexcept     { return _mm_min_pd (a.v, b.v); }
        friend DoublePair maxOf (DoublePair a, DoublePair b) noexcept     { return _mm_max_pd (a.v, b.v); }
    };
   #endif
};

/** A rational minimax fit of tanh (x) / x in x squared, degree 4 over 4, evaluated in float on
    both channels at once. The fit's error is below 2.1e-8 relative; with float rounding the result
    is within 7 ulp of tanh, mostly within 1. It saves the conversions to double and back and the
    slower double division, which the models' chains of saturators feel at every step.
*/
struct FloatRationalTanh
{
    template <typename Value>
    static Value apply (Value x) noexcept
    {
        // Beyond 9 tanh rounds to 1 in float. The constant comes first so a NaN passes through.
        // The square is limited on its own, beside x, as in RationalTanh.
        const Value z = minOf (Value (81.0f), x * x);
        x = minOf (Value (9.0f), maxOf (Value (-9.0f), x));
        const Value z2 = z * z;
        const Value z4 = z2 * z2;

        // x is taken into each term of the numerator beside the powers of z, rather than into
        // the finished sum, so the numerator is ready when the denominator is.
        const Value xp = (Value (0.99999998f) + Value (0.13381018f) * z) * x
                       + (Value (0.0034955788f) + Value (2.0608915e-05f) * z) * (x * z2)
                       + (Value (1.3354401e-08f) * x) * z4;

        const Value q = (Value (1.0f) + Value (0.46714334f) * z)
                      + (Value (0.025876948f) + Value (0.00032856190f) * z) * z2
                      + Value (7.7764577e-07f) * z4;

        return xp / q;
    }
};
