#pragma once

#include <cmath>

#if defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2)
 #define DORVANE_FLOATPAIR_SSE2 1
 #include <emmintrin.h>
#else
 #define DORVANE_FLOATPAIR_SSE2 0
#endif

/** One float per audio channel, worked on by single instructions: the two channels run the same
    arithmetic side by side, so their filter chains cost one chain's latency.

    Every operation rounds exactly as the same float operation on each channel alone would, so a
    computation gives the same bits whichever form it runs in. SSE2 (present on every x64) holds the
    pair in the low two lanes; elsewhere it is two plain floats.
*/
struct FloatPair
{
   #if DORVANE_FLOATPAIR_SSE2
    __m128 v;

    FloatPair() noexcept : v (_mm_setzero_ps()) {}
    FloatPair (float both) noexcept : v (_mm_set1_ps (both)) {}
    FloatPair (float left, float right) noexcept : v (_mm_setr_ps (left, right, 0.0f, 0.0f)) {}
    explicit FloatPair (__m128 native) noexcept : v (native) {}

    float left() const noexcept  { return _mm_cvtss_f32 (v); }
    float right() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1))); }

    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_add_ps (a.v, b.v)); }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_sub_ps (a.v, b.v)); }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_mul_ps (a.v, b.v)); }
    friend FloatPair operator/ (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_div_ps (a.v, b.v)); }

    /** a < b ? a : b per channel, as std::min (b, a) gives it. */
    friend FloatPair minOf (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_min_ps (a.v, b.v)); }

    /** a > b ? a : b per channel, as std::max (b, a) gives it. */
    friend FloatPair maxOf (FloatPair a, FloatPair b) noexcept { return FloatPair (_mm_max_ps (a.v, b.v)); }

    /** Bit 0 set when the left channel holds an infinity or a NaN, bit 1 for the right one. */
    friend int nonFiniteChannels (FloatPair a) noexcept
    {
        const auto difference = _mm_sub_ps (a.v, a.v);    // 0 for a finite value, NaN otherwise
        return _mm_movemask_ps (_mm_cmpunord_ps (difference, difference)) & 3;
    }
   #else
    float l = 0.0f, r = 0.0f;

    FloatPair() noexcept = default;
    FloatPair (float both) noexcept : l (both), r (both) {}
    FloatPair (float left, float right) noexcept : l (left), r (right) {}

    float left() const noexcept  { return l; }
    float right() const noexcept { return r; }

    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept { return { a.l * b.l, a.r * b.r }; }
    friend FloatPair operator/ (FloatPair a, FloatPair b) noexcept { return { a.l / b.l, a.r / b.r }; }

    friend FloatPair minOf (FloatPair a, FloatPair b) noexcept { return { a.l < b.l ? a.l : b.l, a.r < b.r ? a.r : b.r }; }
    friend FloatPair maxOf (FloatPair a, FloatPair b) noexcept { return { a.l > b.l ? a.l : b.l, a.r > b.r ? a.r : b.r }; }

    friend int nonFiniteChannels (FloatPair a) noexcept { return (std::isfinite (a.l) ? 0 : 1) | (std::isfinite (a.r) ? 0 : 2); }
   #endif

    /** Applies a scalar function to each channel. */
    template <typename Function>
    FloatPair map (Function&& f) const { return { f (left()), f (right()) }; }
};

// The same helpers on a single value, so that one piece of arithmetic serves both.
inline float minOf (float a, float b) noexcept { return a < b ? a : b; }
inline float maxOf (float a, float b) noexcept { return a > b ? a : b; }
inline double minOf (double a, double b) noexcept { return a < b ? a : b; }
inline double maxOf (double a, double b) noexcept { return a > b ? a : b; }
