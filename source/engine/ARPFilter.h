#pragma once

#include "engine/FilterModelBase.h"
#include "engine/FilterParams.h"

#include <limits>

/** Two cascaded saturating two-pole stages, with a colour tilt on the low-pass output.

    The arithmetic is written once, over a value type (one channel's float, or a FloatPair holding
    both channels) and a tanh policy: process() runs it on one channel with the reference tanh, the
    processor on both channels at once.
*/
class ARPFilter final : public FilterModelBase
{
public:
    void prepare (double newSampleRate, int maxBlockSize) override;
    void reset() override;
    float process (float input, float cutoffHz, float resonance, const FilterParams& params) override;

    static constexpr float unset = std::numeric_limits<float>::quiet_NaN();

    /** What a sample's settings make of the tuning, kept while they hold. */
    struct Coefficients
    {
        float g = 0.0f;             // integrator gain
        float drv = 0.0f;           // gain in front of every saturator
        float damping = 0.0f;       // first stage's damping
        float feedback = 0.0f;      // gain of the saturated resonance feedback
        float a = 0.0f;             // the colour tilt's one-pole coefficient

        float cutoffHz = unset;     // the tan is only redone when the cutoff changes
    };

    void updateCoefficients (Coefficients& c, float cutoffHz, float resonance, const FilterParams& params) const;

    template <typename Value>
    struct Run
    {
        Value s1, s2, s3, s4, tilt;
    };

    template <typename Tanh, typename Value>
    static Value step (Run<Value>& r, Value input, const Coefficients& c, const FilterParams& params) noexcept
    {
        const Value g (c.g), drv (c.drv);

        const Value hp = input - Value (c.damping) * r.s1 - r.s2 - Tanh::apply (Value (c.feedback) * r.s2);
        r.s1 = Tanh::apply (hp * drv) * g + r.s1;
        r.s2 = Tanh::apply (r.s1 * drv) * g + r.s2;

        // The second stage only runs for the low-pass response, and otherwise keeps its state.
        if (params.filterType == 2)
            return hp;

        if (params.filterType == 1)
            return r.s1;

        r.s3 = Tanh::apply ((r.s2 - r.s3 - r.s4) * drv) * g + r.s3;
        r.s4 = Tanh::apply (r.s3 * drv) * g + r.s4;

        r.tilt = (r.s4 - r.tilt) * Value (c.a) + r.tilt;
        return (r.s4 - r.tilt) * Value (params.arpColor) + r.s4;
    }

    double sampleRate = 44100.0;
    float s1 = 0.0f, s2 = 0.0f;     // first two-pole stage
    float s3 = 0.0f, s4 = 0.0f;     // second two-pole stage, run by the low-pass response only
    float tilt = 0.0f;              // low-passed copy of s4 that the colour tilts against
};
