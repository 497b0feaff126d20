/*
 * Runs the two-stage filter on one channel. process() builds fresh coefficients for the sample,
 * copies the member state into a Run, steps it once with the ExactTanh policy, and writes the
 * state back. prepare() must come first, because the integrator gain depends on the stored rate.
 */
#include "engine/ARPFilter.h"

#include "engine/SignalTanh.h"
#include "engine/TuningMaths.h"

#include <algorithm>
#include <cmath>

void ARPFilter::prepare (double newSampleRate, int /*maxBlockSize*/)
{
    sampleRate = newSampleRate;
    reset();
}

void ARPFilter::reset()
{
    s1 = s2 = s3 = s4 = 0.0f;
    tilt = 0.0f;
}

void ARPFilter::updateCoefficients (Coefficients& c, float cutoffHz, float resonance, const FilterParams& params) const
{
    if (! (cutoffHz == c.cutoffHz))
    {
        c.cutoffHz = cutoffHz;

        const auto srf = (float) sampleRate;
        const auto fmax = (float) (sampleRate * 0.49);
        // The cutoff is held to 20 Hz up to 0.49 × rate. At 48 kHz the ceiling is 23520 Hz, so the
        // tan argument stays below 0.49·pi.
        const auto fc = cutoffHz < 20.0f ? 20.0f : std::min (fmax, cutoffHz);
        c.g = (float) TuningMaths::tan (fc * 3.1415927f / srf);
    }

    c.drv = (2.0f * params.driveNorm + 1.0f) * 1.5f;
    // Resonance 0 gives damping 2 and no feedback; resonance 1 gives damping 0.03 and feedback 3.
    c.damping = 2.0f - 1.97f * resonance;
    c.feedback = 3.0f * resonance;

    const auto a = params.arpColor * 0.4f + 0.5f;
    // Colour -1..1 maps to a tilt coefficient of 0.1..0.9, so the 0.01..0.99 limits only act on
    // colours outside that range.
    c.a = a < 0.01f ? 0.01f : std::min (0.99f, a);
}

float ARPFilter::process (float input, float cutoffHz, float resonance, const FilterParams& params)
{
    Coefficients c;
    updateCoefficients (c, cutoffHz, resonance, params);

    Run<float> run { s1, s2, s3, s4, tilt };
    const auto out = step<ExactTanh> (run, input, c, params);

    s1 = run.s1;
    s2 = run.s2;
    s3 = run.s3;
    s4 = run.s4;
    tilt = run.tilt;
    return out;
}
