#include "engine/MS20Filter.h"

#include "engine/FastTanh.h"
#include "engine/FilterParams.h"

#include <algorithm>
#include <cmath>

namespace
{
    // One-pole coefficient for a cutoff, never above 0.99 so the stage cannot overshoot wildly.
    float stageCoefficient (float cutoffHz, float srf, float fmax)
    {
        const auto f = cutoffHz < 20.0f ? 20.0f : std::min (fmax, cutoffHz);
        const auto t = std::tan (f * 3.1415927f / srf);
        return t < 0.0f ? 0.0f : std::min (0.99f, t);
    }
} // namespace

void MS20Filter::prepare (double newSampleRate, int /*maxBlockSize*/)
{
    sampleRate = newSampleRate;
    reset();
}

void MS20Filter::reset()
{
    hp = 0.0f;
    lp = 0.0f;
}

float MS20Filter::process (float input, float /*cutoffHz*/, float resonance, const FilterParams& params)
{
    const auto srf = (float) sampleRate;
    const auto fmax = srf * 0.49f;

    const auto gh = stageCoefficient (params.ms20HpHz, srf, fmax);
    const auto gl = stageCoefficient (params.ms20LpHz, srf, fmax);

    const auto later = params.ms20Character == 1;
    const auto kScale = later ? 5.5f : 4.5f;
    const auto satLp = later ? 1.2f : 0.6f;
    const auto satHp = later ? 1.6f : 0.8f;

    // Shared takes the feedback from the low-pass output, any other mode from the high-pass output.
    const auto kh = (kScale * 0.5f) * resonance;
    const auto fb = params.ms20ResMode == 0 ? (lp * resonance) * kScale : (input - hp) * kh;

    auto x = input - fastTanh (fb);

    hp = fastTanh ((satHp * params.driveNorm + 1.0f) * (x - hp)) * gh + hp;
    const auto hpOut = x - hp;

    // The low-pass response skips the high-pass output, but the stage above still runs.
    if (params.filterType != 0)
        x = hpOut;

    // Split feeds back a second time, from the low-pass state into the second stage.
    if (params.ms20ResMode == 1)
        x = x - fastTanh (kh * lp);

    lp = fastTanh ((satLp * params.driveNorm + 1.0f) * (x - lp)) * gl + lp;

    if (params.filterType == 2)
        return hpOut;

    if (! later)
        return lp;

    const auto out = lp * 1.08f;
    return out < -1.5f ? -1.5f : std::min (1.5f, out);
}
