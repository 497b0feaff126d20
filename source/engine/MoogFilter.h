#pragma once

#include "engine/FilterModelBase.h"
#include "engine/FilterParams.h"

#include <limits>

/** Four saturating one-pole stages in a ladder, with resonance fed back from the average of the
    last two outputs.

    The arithmetic is written once, over a value type (one channel's float, or a FloatPair holding
    both channels) and a tanh policy: process() runs it on one channel with the reference tanh, the
    processor on both channels at once.
*/
class MoogFilter final : public FilterModelBase
{
public:
    void prepare (double newSampleRate, int maxBlockSize) override;
    void reset() override;
    float process (float input, float cutoffHz, float resonance, const FilterParams& params) override;

    static constexpr float unset = std::numeric_limits<float>::quiet_NaN();

    /** What a sample's settings make of the tuning, kept while they hold. */
    struct Coefficients
    {
        float k = 0.0f;             // feedback gain
        float g = 0.0f;             // one-pole coefficient
        float compensation = 0.0f;  // share of the input added back by the compensated low-pass

        // The settings they were made from: the costly exp is only redone when these change.
        float cutoffHz = unset, resonance = unset, driveNorm = unset;
    };

    void updateCoefficients (Coefficients& c, float cutoffHz, float resonance, const FilterParams& params) const;

    /** The state while a run of samples is filtered, with the tanh of each stage kept from the
        update that produced it, for the next stage and the next sample. */
    template <typename Value>
    struct Run
    {
        Value s1, s2, s3, s4, y, yPrev;
        Value t1, t2, t3, t4;
    };

    template <typename Tanh, typename Value>
    static Run<Value> begin (Value s1, Value s2, Value s3, Value s4, Value y, Value yPrev) noexcept
    {
        return { s1, s2, s3, s4, y, yPrev, Tanh::apply (s1), Tanh::apply (s2), Tanh::apply (s3), Tanh::apply (s4) };
    }

    template <typename Tanh, typename Value>
    static Value step (Run<Value>& r, Value input, const Coefficients& c, const FilterParams& params) noexcept
    {
        const Value halfK (0.5f * c.k), g (c.g);

        // Every product and sum that waits on the last stage's output comes last, and the rest is
        // worked out beside the chain: the feedback is k y / 2 + k yPrev / 2, and each stage's
        // update s + g (t_in - t) is g t_in + (s - g t).
        const Value u = Tanh::apply (input - Tanh::apply (r.y * halfK + r.yPrev * halfK));

        r.s1 = u * g + (r.s1 - r.t1 * g);
        r.t1 = Tanh::apply (r.s1);
        r.s2 = r.t1 * g + (r.s2 - r.t2 * g);
        r.t2 = Tanh::apply (r.s2);
        r.s3 = r.t2 * g + (r.s3 - r.t3 * g);
        r.t3 = Tanh::apply (r.s3);
        r.s4 = r.t3 * g + (r.s4 - r.t4 * g);
        r.t4 = Tanh::apply (r.s4);

        r.yPrev = r.y;
        r.y = r.s4;

        if (params.filterType == 2)
            return input - r.s4;

        if (params.filterType == 1)
            return r.s2 - r.s4;

        if (params.moogCompensate)
            return (input - r.s4) * Value (c.compensation) + r.s4;

        return r.s4;
    }

    double sampleRate = 44100.0;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;   // outputs of the four stages
    float y = 0.0f;                                     // last sample's s4
    float yPrev = 0.0f;                                 // the s4 before that
};
