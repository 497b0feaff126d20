#pragma once

#include "engine/FilterModelBase.h"
#include "engine/FilterParams.h"
#include "engine/FloatPair.h"

#include <limits>

/** A saturating two-integrator state-variable filter whose output morphs from low-pass through
    notch to high-pass, with a band-pass share added on top.

    The arithmetic is written once, over a value type (one channel's float, or a FloatPair holding
    both channels) and a tanh policy: process() runs it on one channel with the reference tanh, the
    processor on both channels at once. Its tuning differs between the channels (the spread).
*/
class SEMFilter final : public FilterModelBase
{
public:
    void prepare (double newSampleRate, int maxBlockSize) override;
    void reset() override;
    float process (float input, float cutoffHz, float resonance, const FilterParams& params) override;

    static constexpr float unset = std::numeric_limits<float>::quiet_NaN();

    /** What one channel's settings make of the tuning, kept while they hold. */
    struct Coefficients
    {
        float g = 0.0f;         // integrator gain
        float h = 0.0f;         // 1 / (g g + g R + 1), the high-pass output's scale
        float gr = 0.0f;        // g + R, the band-pass integrator's feedback

        // The tan is only redone when the spread cutoff changes, the scale when it or R does.
        float spreadHz = unset, damping = unset;
    };

    void updateCoefficients (Coefficients& c, float cutoffHz, float resonance, const FilterParams& params) const;

    /** The tuning as the step reads it: one value per channel. */
    template <typename Value>
    struct Tuning
    {
        Value g, h, gr;
    };

    static Tuning<float> tuningOf (const Coefficients& c) noexcept { return { c.g, c.h, c.gr }; }

    static Tuning<FloatPair> tuningOf (const Coefficients& left, const Coefficients& right) noexcept
    {
        return { { left.g, right.g }, { left.h, right.h }, { left.gr, right.gr } };
    }

    template <typename Value>
    struct Run
    {
        Value s1, s2;
    };

    template <typename Tanh, typename Value>
    static Value step (Run<Value>& r, Value input, const Tuning<Value>& t, const FilterParams& params) noexcept
    {
        const Value hp = t.h * (input - t.gr * r.s1 - r.s2);
        const Value hpg = hp * t.g;
        const Value bp = hpg + r.s1;

        // 1.3 * tanh (0.769 * v) has a slope of about 1 near zero and keeps the integrators bounded.
        r.s1 = Tanh::apply ((bp + hpg) * Value (0.769f)) * Value (1.3f);
        const Value bpg = bp * t.g;
        const Value lp = bpg + r.s2;
        r.s2 = Tanh::apply ((lp + bpg) * Value (0.769f)) * Value (1.3f);

        const Value notch = lp + hp;
        const auto m = params.semMorph;
        Value mix;

        if (m < 0.5f)
        {
            mix = Value (1.0f - 2.0f * m) * lp + Value (2.0f * m) * notch;
        }
        else
        {
            const auto m2 = (m - 0.5f) * 2.0f;
            mix = Value (1.0f - m2) * notch + Value (m2) * hp;
        }

        return bp * Value (params.semBpLevel) + mix;
    }

    double sampleRate = 44100.0;
    float s1 = 0.0f;    // band-pass integrator
    float s2 = 0.0f;    // low-pass integrator
};
