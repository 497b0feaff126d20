#include "engine/SEMFilter.h"

#include "engine/FastTanh.h"
#include "engine/FilterParams.h"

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

float SEMFilter::process (float input, float cutoffHz, float resonance, const FilterParams& params)
{
    const auto srf = (float) sampleRate;
    const auto fmax = (float) (sampleRate * 0.49);

    const auto fcs = cutoffHz * params.spread;
    const auto fc = fcs < 20.0f ? 20.0f : std::min (fmax, fcs);
    const auto g = std::tan (fc * 3.1415927f / srf);
    const auto damping = 2.0f - 1.97f * resonance;

    const auto hp = (1.0f / (g * g + (g * damping + 1.0f))) * (input - (g + damping) * s1 - s2);
    const auto bp = hp * g + s1;

    // 1.3 * tanh (0.769 * v) has a slope of about 1 near zero and keeps the integrators bounded.
    s1 = fastTanh ((bp + hp * g) * 0.769f) * 1.3f;
    const auto lp = bp * g + s2;
    s2 = fastTanh ((lp + bp * g) * 0.769f) * 1.3f;

    const auto notch = lp + hp;
    const auto m = params.semMorph;
    float mix;

    if (m < 0.5f)
    {
        mix = (1.0f - 2.0f * m) * lp + 2.0f * m * notch;
    }
    else
    {
        const auto m2 = (m - 0.5f) * 2.0f;
        mix = (1.0f - m2) * notch + m2 * hp;
    }

    return bp * params.semBpLevel + mix;
}
