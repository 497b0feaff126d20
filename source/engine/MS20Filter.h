#pragma once

#include "engine/FilterModelBase.h"
#include "engine/FilterParams.h"
#include "engine/FloatPair.h"

#include <limits>

/** A saturating high-pass stage followed by a saturating low-pass stage, each with its own cutoff
    taken from FilterParams; the cutoffHz argument is not used.

    The arithmetic is written once, over a value type (one channel's float, or a FloatPair holding
    both channels) and a tanh policy: process() runs it on one channel with the reference tanh, the
    processor on both channels at once.
*/
class MS20Filter final : public FilterModelBase
{
public:
    void prepare (double newSampleRate, int maxBlockSize) override;
    void reset() override;
    float process (float input, float cutoffHz, float resonance, const FilterParams& params) override;

    static constexpr float unset = std::numeric_limits<float>::quiet_NaN();

    /** What a sample's settings make of the tuning, kept while they hold. */
    struct Coefficients
    {
        float gh = 0.0f, gl = 0.0f;             // high-pass and low-pass stage coefficients
        float kScale = 0.0f;                    // feedback scale of the character
        float kh = 0.0f;                        // split feedback gain
        float driveHp = 0.0f, driveLp = 0.0f;   // gains in front of the two stages' saturators
        float resonance = 0.0f;

        // Each tan is only redone when its own cutoff changes.
        float hpHz = unset, lpHz = unset;
    };

    void updateCoefficients (Coefficients& c, float cutoffHz, float resonance, const FilterParams& params) const;

    template <typename Value>
    struct Run
    {
        Value hp, lp;
    };

    template <typename Tanh, typename Value>
    static Value step (Run<Value>& r, Value input, const Coefficients& c, const FilterParams& params) noexcept
    {
        // Shared takes the feedback from the low-pass output, any other mode from the high-pass output.
        const Value fb = params.ms20ResMode == 0 ? (r.lp * Value (c.resonance)) * Value (c.kScale)
                                                 : (input - r.hp) * Value (c.kh);

        Value x = input - Tanh::apply (fb);

        r.hp = Tanh::apply (Value (c.driveHp) * (x - r.hp)) * Value (c.gh) + r.hp;
        const Value hpOut = x - r.hp;

        // The low-pass response skips the high-pass output, but the stage above still runs.
        if (params.filterType != 0)
            x = hpOut;

        // Split feeds back a second time, from the low-pass state into the second stage.
        if (params.ms20ResMode == 1)
            x = x - Tanh::apply (Value (c.kh) * r.lp);

        r.lp = Tanh::apply (Value (c.driveLp) * (x - r.lp)) * Value (c.gl) + r.lp;

        if (params.filterType == 2)
            return hpOut;

        if (params.ms20Character != 1)
            return r.lp;

        return maxOf (Value (-1.5f), minOf (r.lp * Value (1.08f), Value (1.5f)));
    }

    double sampleRate = 44100.0;
    float hp = 0.0f;    // high-pass integrator: the part of the signal the stage removes
    float lp = 0.0f;    // low-pass integrator: the stage's output
};
