#include "engine/EnvelopeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace
{
    bool inStage (const EnvelopeGenerator& env, EnvelopeStage s)
    {
        return env.stage == (int) s;
    }

    // Calls getNextSample until the envelope leaves the stage it is in; returns the number of
    // calls, the one that made the transition included.
    int samplesUntilStageEnds (EnvelopeGenerator& env)
    {
        const auto start = env.stage;
        int count = 0;

        while (env.stage == start && count < 10'000'000)
        {
            env.getNextSample();
            ++count;
        }

        return count;
    }

    // The stage steps by 1 - e^(-2.2 / N) per sample towards its target, N being the time in
    // samples, so a remaining distance shrinks by the ratio r after N * ln (1 / r) / 2.2 samples.
    double stageLengthInSamples (double timeMs, double sampleRate, double distanceRatio)
    {
        return timeMs * 0.001 * sampleRate * std::log (distanceRatio) / 2.2;
    }

    void expectLength (int measured, double fromFormula)
    {
        // A stage always takes at least the one sample that ends it; single-precision stepping
        // moves the crossing of a long stage by a few samples.
        EXPECT_NEAR ((double) measured, std::max (1.0, std::ceil (fromFormula)), 2.0 + 1e-4 * fromFormula);
    }
} // namespace

TEST (EnvelopeGeneratorTest, CoefficientAt44100MatchesTheTimeConstantTable)
{
    EnvelopeGenerator env;
    env.prepare (44100.0);

    struct Row { float ms; float expected; };
    const Row rows[] = {
        { 10.0f, 0.0049762f },
        { 1.0f, 0.0486627f },
        { 0.05f, 0.6312854f },
        // The 0.05 ms floor: anything shorter, and times that are not numbers.
        { 0.01f, 0.6312854f },
        { 0.0f, 0.6312854f },
        { -20.0f, 0.6312854f },
        { std::numeric_limits<float>::quiet_NaN(), 0.6312854f },
        { -std::numeric_limits<float>::infinity(), 0.6312854f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.ms);
        EXPECT_NEAR (env.computeCoefficient (row.ms), row.expected, 6e-8f);
    }

    env.setParameters (10.0f, 1.0f, 0.25f, 0.0f);
    EXPECT_NEAR (env.attackCoef, 0.0049762f, 6e-8f);
    EXPECT_NEAR (env.decayCoef, 0.0486627f, 6e-8f);
    EXPECT_EQ (env.sustainLevel, 0.25f);
    EXPECT_NEAR (env.releaseCoef, 0.6312854f, 6e-8f);
}

TEST (EnvelopeGeneratorTest, StageLengthsFollowTheTimeConstantAtTwoRates)
{
    // Long decays end near a low sustain: just above a sustain of 0.5 or more a slow decay moves
    // by only a few float steps per sample, and rounding then stretches it beyond the formula.
    struct Case { double sampleRate; float attackMs, decayMs, sustain, releaseMs; };
    const Case cases[] = {
        { 44100.0, 10.0f, 200.0f, 0.0f, 300.0f },
        { 96000.0, 10.0f, 200.0f, 0.0f, 300.0f },
        { 44100.0, 120.0f, 2.0f, 0.5f, 1000.0f },
        { 96000.0, 120.0f, 2.0f, 0.5f, 1000.0f },
        { 44100.0, 1.0f, 1.0f, 0.8f, 2.0f },
        { 96000.0, 1.0f, 1.0f, 0.8f, 2.0f },
        { 44100.0, 5000.0f, 400.0f, 0.02f, 10000.0f },
        { 96000.0, 5000.0f, 400.0f, 0.02f, 10000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, A " << c.attackMs << " D " << c.decayMs
                                         << " S " << c.sustain << " R " << c.releaseMs);
        EnvelopeGenerator env;
        env.prepare (c.sampleRate);
        env.setParameters (c.attackMs, c.decayMs, c.sustain, c.releaseMs);
        env.setGate (true);

        // Attack from 0 towards 1.2 ends at 1: distance 1.2 shrinks to 0.2.
        expectLength (samplesUntilStageEnds (env), stageLengthInSamples (c.attackMs, c.sampleRate, 6.0));
        EXPECT_TRUE (inStage (env, EnvelopeStage::Decay));
        EXPECT_EQ (env.level, 1.0f);

        // Decay from 1 ends 0.0005 above the sustain level.
        expectLength (samplesUntilStageEnds (env),
                      stageLengthInSamples (c.decayMs, c.sampleRate, (1.0 - c.sustain) / 0.0005));
        EXPECT_TRUE (inStage (env, EnvelopeStage::Sustain));
        EXPECT_EQ (env.level, c.sustain);

        // Release from the sustain level towards -0.01 ends at 0.0001.
        env.setGate (false);
        expectLength (samplesUntilStageEnds (env),
                      stageLengthInSamples (c.releaseMs, c.sampleRate, (c.sustain + 0.01) / 0.0101));
        EXPECT_TRUE (inStage (env, EnvelopeStage::Idle));
        EXPECT_EQ (env.level, 0.0f);
    }
}

TEST (EnvelopeGeneratorTest, DecayCoversTheTimeConstantShareInItsTime)
{
    // After exactly the decay time in samples, 1 - e^-2.2 of the distance to the sustain is covered.
    EnvelopeGenerator env;
    env.prepare (48000.0);
    env.setParameters (0.05f, 100.0f, 0.2f, 100.0f);
    env.setGate (true);
    samplesUntilStageEnds (env);
    ASSERT_TRUE (inStage (env, EnvelopeStage::Decay));

    float level = 1.0f;

    for (int i = 0; i < 4800; ++i)
    {
        const auto previous = level;
        level = env.getNextSample();
        ASSERT_LT (level, previous);
    }

    EXPECT_NEAR (level, 0.2 + 0.8 * std::exp (-2.2), 1e-4);
    EXPECT_TRUE (inStage (env, EnvelopeStage::Decay));
}

TEST (EnvelopeGeneratorTest, TransitionsReturnTheStageEndValues)
{
    // A sustain of 1 at level 1: the attack ends on the first sample, the decay on the second.
    EnvelopeGenerator full;
    full.prepare (44100.0);
    full.setParameters (10.0f, 10.0f, 1.0f, 10.0f);
    full.level = 1.0f;
    full.setGate (true);
    EXPECT_EQ (full.getNextSample(), 1.0f);
    EXPECT_TRUE (inStage (full, EnvelopeStage::Decay));
    EXPECT_EQ (full.getNextSample(), 1.0f);
    EXPECT_TRUE (inStage (full, EnvelopeStage::Sustain));

    // A sustain of 0: the decay lands on 0 and holds in Sustain, not Idle, while the gate is open;
    // the release then ends on its first sample.
    EnvelopeGenerator empty;
    empty.prepare (44100.0);
    empty.setParameters (1.0f, 1.0f, 0.0f, 500.0f);
    empty.setGate (true);
    samplesUntilStageEnds (empty);
    samplesUntilStageEnds (empty);
    EXPECT_TRUE (inStage (empty, EnvelopeStage::Sustain));
    EXPECT_EQ (empty.level, 0.0f);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (empty.getNextSample(), 0.0f);

    EXPECT_TRUE (inStage (empty, EnvelopeStage::Sustain));
    empty.setGate (false);
    EXPECT_EQ (empty.getNextSample(), 0.0f);
    EXPECT_TRUE (inStage (empty, EnvelopeStage::Idle));
}

TEST (EnvelopeGeneratorTest, SustainIsFollowedLiveAndNotLimited)
{
    EnvelopeGenerator env;
    env.prepare (44100.0);
    env.setParameters (1.0f, 1.0f, 0.6f, 10.0f);
    env.setGate (true);
    samplesUntilStageEnds (env);
    samplesUntilStageEnds (env);
    ASSERT_TRUE (inStage (env, EnvelopeStage::Sustain));

    for (const float sustain : { 0.2f, 0.9f, 1.5f, -0.3f })
    {
        env.setParameters (1.0f, 1.0f, sustain, 10.0f);
        EXPECT_EQ (env.getNextSample(), sustain);
        EXPECT_TRUE (inStage (env, EnvelopeStage::Sustain));
    }
}

TEST (EnvelopeGeneratorTest, GateChangesKeepTheLevel)
{
    EnvelopeGenerator env;
    env.prepare (44100.0);
    env.setParameters (5.0f, 50.0f, 0.7f, 200.0f);

    // Closing while Idle leaves the envelope Idle at its level.
    env.level = 0.25f;
    env.setGate (false);
    EXPECT_TRUE (inStage (env, EnvelopeStage::Idle));
    EXPECT_EQ (env.getNextSample(), 0.25f);

    env.reset();
    env.setGate (true);
    samplesUntilStageEnds (env);
    samplesUntilStageEnds (env);
    env.setGate (false);

    for (int i = 0; i < 2000; ++i)
        env.getNextSample();

    ASSERT_TRUE (inStage (env, EnvelopeStage::Release));
    const auto releasedTo = env.level;
    ASSERT_GT (releasedTo, 0.05f);
    ASSERT_LT (releasedTo, 0.7f);

    // Reopening during the release restarts the attack from there, with no jump to 0.
    env.setGate (true);
    EXPECT_TRUE (inStage (env, EnvelopeStage::Attack));
    const auto expected = (1.2f - releasedTo) * env.attackCoef + releasedTo;
    EXPECT_FLOAT_EQ (env.getNextSample(), expected);

    // Reopening during the attack restarts it from the present level too.
    const auto midAttack = env.getNextSample();
    env.setGate (true);
    EXPECT_FLOAT_EQ (env.getNextSample(), (1.2f - midAttack) * env.attackCoef + midAttack);
}

TEST (EnvelopeGeneratorTest, PrepareAndResetReturnToIdleButKeepTheSettings)
{
    EnvelopeGenerator env;
    env.prepare (48000.0);
    env.setParameters (10.0f, 20.0f, 0.4f, 30.0f);
    env.setGate (true);
    env.getNextSample();
    const auto attack = env.attackCoef;

    env.reset();
    EXPECT_TRUE (inStage (env, EnvelopeStage::Idle));
    EXPECT_EQ (env.level, 0.0f);
    EXPECT_EQ (env.attackCoef, attack);
    EXPECT_EQ (env.sustainLevel, 0.4f);
    EXPECT_EQ (env.getNextSample(), 0.0f);

    env.setGate (true);
    env.getNextSample();
    env.prepare (96000.0);
    EXPECT_TRUE (inStage (env, EnvelopeStage::Idle));
    EXPECT_EQ (env.level, 0.0f);
    EXPECT_EQ (env.sampleRate, 96000.0);
    EXPECT_EQ (env.attackCoef, attack);

    // The new rate reaches the coefficients at the next setParameters.
    env.setParameters (10.0f, 20.0f, 0.4f, 30.0f);
    EXPECT_NEAR (env.attackCoef, 1.0 - std::exp (-2.2 / 960.0), 1e-7);
}

TEST (EnvelopeGeneratorTest, NonNumericLevelNeverLeavesItsStage)
{
    EnvelopeGenerator env;
    env.prepare (44100.0);
    env.setParameters (1.0f, 1.0f, 0.5f, 1.0f);

    for (const auto stage : { EnvelopeStage::Attack, EnvelopeStage::Decay, EnvelopeStage::Release })
    {
        env.stage = (int) stage;
        env.level = std::numeric_limits<float>::quiet_NaN();

        for (int i = 0; i < 100; ++i)
            env.getNextSample();

        EXPECT_EQ (env.stage, (int) stage);
    }
}
