#include "engine/MoogFilter.h"

#include "engine/FastTanh.h"
#include "engine/FilterParams.h"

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

float MoogFilter::process (float input, float cutoffHz, float resonance, const FilterParams& params)
{
    const auto srf = (float) sampleRate;
    const auto fmax = (float) (sampleRate * 0.49);

    const auto k = ((0.7f * resonance + 3.6f) * resonance) * (0.12f * params.driveNorm + 1.0f);

    // Resonance pulls the tuning up by up to 9 %, never past the limit.
    const auto fc0 = cutoffHz < 20.0f ? 20.0f : std::min (fmax, cutoffHz);
    const auto fc = std::min (fmax, fc0 * ((k / 4.3f) * 0.09f + 1.0f));
    const auto g = 1.0f - std::exp ((fc * -6.2831855f) / srf);

    const auto u = fastTanh (input - fastTanh (((y + yPrev) * 0.5f) * k));

    s1 = (u - fastTanh (s1)) * g + s1;
    s2 = (fastTanh (s1) - fastTanh (s2)) * g + s2;
    s3 = (fastTanh (s2) - fastTanh (s3)) * g + s3;
    s4 = (fastTanh (s3) - fastTanh (s4)) * g + s4;

    yPrev = y;
    y = s4;

    if (params.filterType == 2)
        return input - s4;

    if (params.filterType == 1)
        return s2 - s4;

    if (params.moogCompensate)
        return (input - s4) * (0.5f * resonance) + s4;

    return s4;
}
