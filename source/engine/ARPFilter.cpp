#include "engine/ARPFilter.h"

#include "engine/FastTanh.h"
#include "engine/FilterParams.h"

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

float ARPFilter::process (float input, float cutoffHz, float resonance, const FilterParams& params)
{
    const auto srf = (float) sampleRate;
    const auto fmax = (float) (sampleRate * 0.49);

    const auto fc = cutoffHz < 20.0f ? 20.0f : std::min (fmax, cutoffHz);
    const auto g = std::tan (fc * 3.1415927f / srf);
    const auto drv = (2.0f * params.driveNorm + 1.0f) * 1.5f;

    const auto hp = input - (2.0f - 1.97f * resonance) * s1 - s2 - fastTanh ((3.0f * resonance) * s2);
    s1 = fastTanh (hp * drv) * g + s1;
    s2 = fastTanh (s1 * drv) * g + s2;

    // The second stage only runs for the low-pass response, and otherwise keeps its state.
    if (params.filterType == 2)
        return hp;

    if (params.filterType == 1)
        return s1;

    s3 = fastTanh ((s2 - s3 - s4) * drv) * g + s3;
    s4 = fastTanh (s3 * drv) * g + s4;

    auto a = params.arpColor * 0.4f + 0.5f;
    a = a < 0.01f ? 0.01f : std::min (0.99f, a);

    tilt = (s4 - tilt) * a + tilt;
    return (s4 - tilt) * params.arpColor + s4;
}
