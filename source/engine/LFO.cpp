/*
 * Implements the oscillator. setParameters turns a free rate or a tempo division into a per-sample
 * phase increment, and getNextSample reads the shape at the offset phase before advancing. The
 * random shapes share two held values that roll forward on each wrap of the unshifted phase, so
 * sample-and-hold changes once per cycle and smooth random eases between the last two draws.
 */
#include "engine/LFO.h"

#include "engine/ChoiceCodes.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double minimumBpm = 20.0;
    constexpr double minimumPeriodSeconds = 0.001;
} // namespace

void LFO::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reset();
}

void LFO::setBpm (double newBpm)
{
    bpm = newBpm > minimumBpm ? newBpm : minimumBpm;
}

void LFO::setParameters (float rateHz, bool sync, int divisionIndex, int shapeIndex,
                         float newDepth, float phaseDegrees)
{
    depth = newDepth;
    shape = shapeIndex;
    // Degrees become a fraction of a cycle, so 90 gives 0.25. Angles outside 0..360 land outside
    // 0..1 and are folded by the fmod path below.
    phaseOffset = phaseDegrees / 360.0f;

    const auto rate = sync ? getSyncedRateHz (divisionIndex) : rateHz;
    // At 48 kHz, a 2 Hz rate advances the phase by 2/48000, about 0.0000417, per sample.
    phaseIncrement = (float) ((double) rate / sampleRate);
}

float LFO::getNextSample()
{
    auto p = phase + phaseOffset;

    // Phase and offset each lie in 0..1, so one exact subtraction wraps as fmod would; fmod is
    // only needed for values set from outside those ranges.
    if (p >= 1.0f && p < 2.0f)
    {
        p -= 1.0f;
    }
    else if (! (p >= 0.0f && p < 1.0f))
    {
        p = std::fmod (p, 1.0f);

        if (p < 0.0f)
            p += 1.0f;
    }

    const auto value = getShapeValue (p, shape);

    phase += phaseIncrement;

    if (phase >= 1.0f)
    {
        // Shifting the held value before drawing means that, with no phase offset, smooth random
        // ends a cycle on the value the next cycle starts from.
        previousRandom = currentRandom;
        phase -= 1.0f;
        currentRandom = 2.0f * random.nextFloat() - 1.0f;
    }

    return value * depth;
}

float LFO::getSyncedRateHz (int divisionIndex) const
{
    const auto index = (size_t) std::clamp (divisionIndex, 0, 11);
    // A division lasts table entry × 4 beats. For example, 1/4 at 120 BPM is one beat of 0.5 s,
    // giving 2 Hz.
    const auto periodSeconds = (syncDivisionTable[index] * 4.0) / (bpm / 60.0);
    return (float) (1.0 / std::max (periodSeconds, minimumPeriodSeconds));
}

float LFO::getShapeValue (float p, int shapeIndex) const
{
    switch (shapeIndex)
    {
        case (int) LFOShape::Sine:          return std::sin (6.2831855f * p);
        // Starts at +1 at p 0, falls to -1 at p 0.5, and climbs back to +1.
        case (int) LFOShape::Triangle:      return std::abs (p - 0.5f) * 4.0f - 1.0f;
        case (int) LFOShape::Saw:           return (p + p) - 1.0f;
        case (int) LFOShape::Square:        return p < 0.5f ? 1.0f : -1.0f;
        case (int) LFOShape::SampleAndHold: return currentRandom;
        // The smoothstep weight 3p² - 2p³ glides from previousRandom at p 0 to currentRandom at p
        // 1, with zero slope at both ends.
        case (int) LFOShape::SmoothRandom:  return (3.0f - (p + p)) * (p * p) * (currentRandom - previousRandom) + previousRandom;
        default:                            return 0.0f;
    }
}

void LFO::reset()
{
    // Only the phase restarts; offset, increment, shape and the held random values remain.
    phase = 0.0f;
}
