/*
 * Runs one channel of the state-variable filter. updateCoefficients turns cutoff times spread,
 * together with resonance, into g, h and gr, and process steps one sample with the exact tanh on
 * the stored integrators.
 */
#include "engine/SEMFilter.h"

#include "engine/SignalTanh.h"
#include "engine/TuningMaths.h"

#include <algorithm>
#include <cmath>

void SEMFilter::prepare (double newSampleRate, int /*maxBlockSize*/)
{
    sampleRate = newSampleRate;
    reset();
}

void SEMFilter::reset()
{
    s1 = 0.0f;
    s2 = 0.0f;
}

void SEMFilter::updateCoefficients (Coefficients& c, float cutoffHz, float resonance, const FilterParams& params) const
{
    const auto fcs = cutoffHz * params.spread;
    // Resonance 0 gives damping 2 and resonance 1 gives 0.03, so damping stays positive over the
    // whole 0 to 1 range.
    const auto damping = 2.0f - 1.97f * resonance;
    const auto retune = ! (fcs == c.spreadHz);

    if (retune)
    {
        c.spreadHz = fcs;

        const auto srf = (float) sampleRate;
        const auto fmax = (float) (sampleRate * 0.49);
        const auto fc = fcs < 20.0f ? 20.0f : std::min (fmax, fcs);
        c.g = (float) TuningMaths::tan (fc * 3.1415927f / srf);
    }

    // h and gr use both g and damping, so they are redone when either one has changed.
    if (retune || ! (damping == c.damping))
    {
        c.damping = damping;
        c.h = 1.0f / (c.g * c.g + (c.g * damping + 1.0f));
        c.gr = c.g + damping;
    }
}

float SEMFilter::process (float input, float cutoffHz, float resonance, const FilterParams& params)
{
    Coefficients c;
    updateCoefficients (c, cutoffHz, resonance, params);

    Run<float> run { s1, s2 };
    const auto out = step<ExactTanh> (run, input, tuningOf (c), params);

    s1 = run.s1;
    s2 = run.s2;
    return out;
}
