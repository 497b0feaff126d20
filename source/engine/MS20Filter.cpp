/*
 * Runs one channel of the two-stage saturating filter. updateCoefficients turns FilterParams into
 * stage coefficients, feedback gain and drives, and process copies the stored integrators into a
 * Run, advances them one sample with the exact tanh, then stores them back.
 */
#include "engine/MS20Filter.h"

#include "engine/SignalTanh.h"
#include "engine/TuningMaths.h"

#include <algorithm>
#include <cmath>

namespace
{
    // One-pole coefficient for a cutoff, never above 0.99 so the stage cannot overshoot wildly.
    float stageCoefficient (float cutoffHz, float srf, float fmax)
    {
        const auto f = cutoffHz < 20.0f ? 20.0f : std::min (fmax, cutoffHz);
        // Example at 44100 Hz: 1000 Hz gives tan(0.0712) ≈ 0.071, and the 0.99 cap is reached near
        // 10.95 kHz, so every higher cutoff gets the same coefficient.
        const auto t = (float) TuningMaths::tan (f * 3.1415927f / srf);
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

void MS20Filter::updateCoefficients (Coefficients& c, float /*cutoffHz*/, float resonance, const FilterParams& params) const
{
    const auto srf = (float) sampleRate;
    const auto fmax = srf * 0.49f;

    if (! (params.ms20HpHz == c.hpHz))
    {
        c.hpHz = params.ms20HpHz;
        c.gh = stageCoefficient (params.ms20HpHz, srf, fmax);
    }

    if (! (params.ms20LpHz == c.lpHz))
    {
        c.lpHz = params.ms20LpHz;
        c.gl = stageCoefficient (params.ms20LpHz, srf, fmax);
    }

    const auto later = params.ms20Character == 1;
    // Later raises feedback and both drives: with resonance 0.5, kh is 1.125 for Early and 1.375
    // for Later.
    c.kScale = later ? 5.5f : 4.5f;
    const auto satLp = later ? 1.2f : 0.6f;
    const auto satHp = later ? 1.6f : 0.8f;

    c.resonance = resonance;
    c.kh = (c.kScale * 0.5f) * resonance;
    c.driveHp = satHp * params.driveNorm + 1.0f;
    c.driveLp = satLp * params.driveNorm + 1.0f;
}

float MS20Filter::process (float input, float cutoffHz, float resonance, const FilterParams& params)
{
    // A fresh Coefficients holds NaN cutoffs, which compare unequal to anything, so both tans are
    // worked out on every call here.
    Coefficients c;
    updateCoefficients (c, cutoffHz, resonance, params);

    Run<float> run { hp, lp };
    const auto out = step<ExactTanh> (run, input, c, params);

    hp = run.hp;
    lp = run.lp;
    return out;
}
