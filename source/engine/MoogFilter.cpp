/*
 * Runs one channel of the four-stage ladder. updateCoefficients derives the feedback gain, pole
 * coefficient and compensation share, and process seeds a Run with each stage's tanh, steps one
 * sample with the exact tanh, and writes the six state values back.
 */
#include "engine/MoogFilter.h"

#include "engine/SignalTanh.h"

#include <algorithm>
#include <cmath>

void MoogFilter::prepare (double newSampleRate, int /*maxBlockSize*/)
{
    sampleRate = newSampleRate;
    reset();
}

void MoogFilter::reset()
{
    s1 = s2 = s3 = s4 = 0.0f;
    y = yPrev = 0.0f;
}

void MoogFilter::updateCoefficients (Coefficients& c, float cutoffHz, float resonance, const FilterParams& params) const
{
    // Set before the cache check so it follows resonance even when the rest is reused.
    c.compensation = 0.5f * resonance;

    if (cutoffHz == c.cutoffHz && resonance == c.resonance && params.driveNorm == c.driveNorm)
        return;

    c.cutoffHz = cutoffHz;
    c.resonance = resonance;
    c.driveNorm = params.driveNorm;

    const auto srf = (float) sampleRate;
    const auto fmax = (float) (sampleRate * 0.49);

    c.k = ((0.7f * resonance + 3.6f) * resonance) * (0.12f * params.driveNorm + 1.0f);

    // Resonance pulls the tuning up by up to 9 %, never past the limit.
    const auto fc0 = cutoffHz < 20.0f ? 20.0f : std::min (fmax, cutoffHz);
    // Example: resonance 1 and drive 0 give k = 4.3, so 1000 Hz tunes to 1090 Hz and g = 1 -
    // exp(-2π·1090/44100) ≈ 0.144 at 44.1 kHz.
    const auto fc = std::min (fmax, fc0 * ((c.k / 4.3f) * 0.09f + 1.0f));
    c.g = 1.0f - std::exp ((fc * -6.2831855f) / srf);
}

float MoogFilter::process (float input, float cutoffHz, float resonance, const FilterParams& params)
{
    Coefficients c;
    updateCoefficients (c, cutoffHz, resonance, params);

    auto run = begin<ExactTanh> (s1, s2, s3, s4, y, yPrev);
    const auto out = step<ExactTanh> (run, input, c, params);

    s1 = run.s1;
    s2 = run.s2;
    s3 = run.s3;
    s4 = run.s4;
    y = run.y;
    yPrev = run.yPrev;
    return out;
}
