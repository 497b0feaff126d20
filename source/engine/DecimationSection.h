#pragma once

#include <juce_dsp/juce_dsp.h>

/** One second-order low-pass section of the decimation filter, computed exactly as the framework's
    IIR filter computes a second-order section (transposed direct form II), but with its state in
    the open: the processor runs the sections of both channels side by side, which needs their
    state loaded and stored. A new section passes its input through.
*/
struct DecimationSection
{
    /** Takes the coefficients the framework designed (b0, b1, b2, a1, a2, normalised by a0). */
    void setCoefficients (const juce::dsp::IIR::Coefficients<float>& design)
    {
        jassert (design.getFilterOrder() == 2);
        const auto* c = design.getRawCoefficients();
        b0 = c[0];
        b1 = c[1];
        b2 = c[2];
        a1 = c[3];
        a2 = c[4];
    }

    void reset() noexcept { z1 = z2 = 0.0f; }

    float processSample (float x) noexcept { return step (x, z1, z2, b0, b1, b2, a1, a2); }

    /** One sample on any value type, a float or one value per channel. */
    template <typename Value, typename Coefficient>
    static Value step (Value x, Value& state1, Value& state2, Coefficient cb0, Coefficient cb1,
                       Coefficient cb2, Coefficient ca1, Coefficient ca2) noexcept
    {
        const Value y = (Value (cb0) * x) + state1;
        state1 = (Value (cb1) * x) - (Value (ca1) * y) + state2;
        state2 = (Value (cb2) * x) - (Value (ca2) * y);
        return y;
    }

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
};
