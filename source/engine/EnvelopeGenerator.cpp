/*
 * Implements the envelope. setParameters turns millisecond times into per-sample step factors,
 * setGate moves the stage, and getNextSample moves the level one step towards the stage's target,
 * changing stage when a threshold is crossed. prepare must come before setParameters because the
 * factors depend on the sample rate.
 */
#include "engine/EnvelopeGenerator.h"

#include <cmath>

namespace
{
    constexpr float attackTarget = 1.2f;
    constexpr float releaseTarget = -0.01f;
    // Decay ends within this margin of the sustain level, since an exponential aimed at sustain
    // only approaches it.
    constexpr float decayEndMargin = 0.0005f;
    constexpr float releaseEndLevel = 0.0001f;

    // Below this, and for times that are not numbers, the factor no longer changes.
    constexpr double minimumTimeMs = 0.05;

    float stepTowards (float target, float level, float coefficient)
    {
        return (target - level) * coefficient + level;
    }
} // namespace

void EnvelopeGenerator::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reset();
}

void EnvelopeGenerator::setParameters (float attackMs, float decayMs, float sustain, float releaseMs)
{
    attackCoef = computeCoefficient (attackMs);
    decayCoef = computeCoefficient (decayMs);
    sustainLevel = sustain;
    releaseCoef = computeCoefficient (releaseMs);
}

void EnvelopeGenerator::setGate (bool on)
{
    if (on)
        stage = (int) EnvelopeStage::Attack;
    else if (stage != (int) EnvelopeStage::Idle)
        stage = (int) EnvelopeStage::Release;
}

float EnvelopeGenerator::getNextSample()
{
    switch (stage)
    {
        case (int) EnvelopeStage::Attack:
            level = stepTowards (attackTarget, level, attackCoef);

            // Each step covers the attack factor's share of the distance left to 1.2. From level
            // 0, the first step lands at 1.2 × factor.
            if (level >= 1.0f)
            {
                level = 1.0f;
                stage = (int) EnvelopeStage::Decay;
            }
            break;

        case (int) EnvelopeStage::Decay:
            level = stepTowards (sustainLevel, level, decayCoef);

            // If sustain is 1 or more, this holds on the first decay step, and the level jumps
            // straight to sustain.
            if (level <= sustainLevel + decayEndMargin)
            {
                level = sustainLevel;
                stage = (int) EnvelopeStage::Sustain;
            }
            break;

        case (int) EnvelopeStage::Sustain:
            // The level is reassigned every sample, so a new sustain setting takes effect at once
            // while sustaining.
            level = sustainLevel;
            break;

        case (int) EnvelopeStage::Release:
            level = stepTowards (releaseTarget, level, releaseCoef);

            if (level <= releaseEndLevel)
            {
                level = 0.0f;
                stage = (int) EnvelopeStage::Idle;
            }
            break;

        default:
            break;
    }

    return level;
}

float EnvelopeGenerator::computeCoefficient (float ms) const
{
    // fmax also maps a time that is not a number to the floor.
    const auto timeMs = std::fmax ((double) ms, minimumTimeMs);
    // For 10 ms at 48 kHz (480 samples), the factor is 1 - e^(-2.2/480), about 0.00457. At the
    // 0.05 ms floor (2.4 samples), it is about 0.60.
    return (float) (1.0 - std::exp (-2.2 / (timeMs * 0.001 * sampleRate)));
}

void EnvelopeGenerator::reset()
{
    stage = (int) EnvelopeStage::Idle;
    level = 0.0f;
}
