#include "engine/ChoiceCodes.h"
#include "engine/LFO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    constexpr double twoPi = 6.283185307179586;

    constexpr int sine = (int) LFOShape::Sine;
    constexpr int triangle = (int) LFOShape::Triangle;
    constexpr int saw = (int) LFOShape::Saw;
    constexpr int square = (int) LFOShape::Square;
    constexpr int sampleAndHold = (int) LFOShape::SampleAndHold;
    constexpr int smoothRandom = (int) LFOShape::SmoothRandom;

    LFO makeFreeLFO (double sampleRate, float rateHz, int shape, float depth = 1.0f, float phaseDegrees = 0.0f)
    {
        LFO lfo;
        lfo.prepare (sampleRate);
        lfo.setParameters (rateHz, false, 0, shape, depth, phaseDegrees);
        return lfo;
    }

    std::vector<float> render (LFO& lfo, int samples)
    {
        std::vector<float> out ((size_t) samples);

        for (auto& v : out)
            v = lfo.getNextSample();

        return out;
    }
} // namespace

TEST (LFOTest, ShapesAtATableOfPositions)
{
    struct Row { float p; float sine, triangle, saw, square, smooth; };
    // The smooth column runs from -0.5 to +0.5 over the cycle: -0.5 + 3p^2 - 2p^3.
    const Row rows[] = {
        { 0.0f,   0.0f,        1.0f,  -1.0f,   1.0f, -0.5f },
        { 0.125f, 0.7071068f,  0.5f,  -0.75f,  1.0f, -0.4570313f },
        { 0.25f,  1.0f,        0.0f,  -0.5f,   1.0f, -0.34375f },
        { 0.5f,   0.0f,       -1.0f,   0.0f,  -1.0f,  0.0f },
        { 0.75f, -1.0f,        0.0f,   0.5f,  -1.0f,  0.34375f },
        { 0.875f,-0.7071068f,  0.5f,   0.75f, -1.0f,  0.4570313f },
    };

    LFO lfo;
    lfo.previousRandom = -0.5f;
    lfo.currentRandom = 0.5f;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.p);
        const std::pair<int, float> expected[] = {
            { sine, row.sine }, { triangle, row.triangle }, { saw, row.saw }, { square, row.square },
            { sampleAndHold, 0.5f }, { smoothRandom, row.smooth }, { 6, 0.0f }, { -1, 0.0f }
        };

        for (const auto& [shape, value] : expected)
        {
            SCOPED_TRACE (shape);
            EXPECT_NEAR (lfo.getShapeValue (row.p, shape), value, 1e-6f);

            // getNextSample reads the same shape at the present phase and scales it by the depth.
            lfo.phase = row.p;
            lfo.phaseIncrement = 0.0f;
            lfo.shape = shape;
            lfo.depth = 0.5f;
            EXPECT_NEAR (lfo.getNextSample(), 0.5f * value, 1e-6f);
        }
    }
}

TEST (LFOTest, SynchronisedRatesForEveryDivision)
{
    // Four beats to the whole note: at 120 BPM a division of w whole notes lasts 2w seconds.
    const double ratesAt120[] = { 32.0, 16.0, 12.0, 8.0, 6.0, 4.0, 3.0, 2.0, 1.0, 0.5, 0.25, 0.125 };

    LFO lfo;
    EXPECT_EQ (lfo.bpm, 120.0);

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (i);
        lfo.setBpm (120.0);
        EXPECT_NEAR (lfo.getSyncedRateHz (i), ratesAt120[i], ratesAt120[i] * 1e-7);

        // Tempi at or below 20 BPM, and none that is a number, run at 20 BPM: six times slower.
        for (const double slow : { 20.0, 10.0, 0.0, -60.0, std::numeric_limits<double>::quiet_NaN() })
        {
            lfo.setBpm (slow);
            EXPECT_EQ (lfo.bpm, 20.0);
            EXPECT_NEAR (lfo.getSyncedRateHz (i), ratesAt120[i] / 6.0, ratesAt120[i] * 1e-7);
        }
    }

    lfo.setBpm (120.0);
    EXPECT_NEAR (lfo.getSyncedRateHz (-3), 32.0, 1e-5);
    EXPECT_NEAR (lfo.getSyncedRateHz (15), 0.125, 1e-7);

    // The 0.001 s period floor: 1/64 note reaches it at 3750 BPM.
    lfo.setBpm (3000.0);
    EXPECT_NEAR (lfo.getSyncedRateHz (0), 800.0, 1e-3);
    lfo.setBpm (3750.0);
    EXPECT_NEAR (lfo.getSyncedRateHz (0), 1000.0, 1e-3);
    lfo.setBpm (10000.0);
    EXPECT_NEAR (lfo.getSyncedRateHz (0), 1000.0, 1e-3);
    EXPECT_NEAR (lfo.getSyncedRateHz (1), 1000.0, 1e-3);
    EXPECT_NEAR (lfo.getSyncedRateHz (3), 1000.0 / 1.5, 1e-3);
}

TEST (LFOTest, SetParametersTakesRateFromSyncOrHz)
{
    LFO lfo;
    lfo.prepare (48000.0);
    lfo.setBpm (120.0);

    lfo.setParameters (3.5f, false, 7, triangle, 0.8f, 90.0f);
    EXPECT_FLOAT_EQ (lfo.phaseIncrement, 3.5f / 48000.0f);
    EXPECT_EQ (lfo.shape, triangle);
    EXPECT_EQ (lfo.depth, 0.8f);
    EXPECT_EQ (lfo.phaseOffset, 0.25f);

    lfo.setParameters (3.5f, true, 7, triangle, 0.8f, 90.0f);
    EXPECT_FLOAT_EQ (lfo.phaseIncrement, 2.0f / 48000.0f);

    // A tempo change reaches the rate at the next setParameters.
    lfo.setBpm (60.0);
    EXPECT_FLOAT_EQ (lfo.phaseIncrement, 2.0f / 48000.0f);
    lfo.setParameters (3.5f, true, 7, triangle, 0.8f, 90.0f);
    EXPECT_FLOAT_EQ (lfo.phaseIncrement, 1.0f / 48000.0f);
}

TEST (LFOTest, FreeRunningPeriodAtOneHertz)
{
    constexpr double sampleRate = 48000.0;
    auto lfo = makeFreeLFO (sampleRate, 1.0f, sine);
    const auto out = render (lfo, (int) (sampleRate * 10.5));

    // Rising zero crossings, interpolated between samples.
    std::vector<double> crossings;

    for (size_t i = 1; i < out.size(); ++i)
        if (out[i - 1] < 0.0f && out[i] >= 0.0f)
            crossings.push_back ((double) (i - 1) + out[i - 1] / (out[i - 1] - out[i]));

    ASSERT_GE (crossings.size(), 10u);

    for (size_t i = 1; i < crossings.size(); ++i)
        EXPECT_NEAR (crossings[i] - crossings[i - 1], sampleRate, sampleRate * 0.003);

    const auto meanPeriod = (crossings.back() - crossings.front()) / (double) (crossings.size() - 1);
    EXPECT_NEAR (meanPeriod, sampleRate, sampleRate * 0.003);
}

TEST (LFOTest, PhaseOffsetIsAppliedWhereTheShapeIsRead)
{
    // 180 degrees starts the square at -1; 360 degrees is the same as 0.
    auto halfTurn = makeFreeLFO (1000.0, 2.0f, square, 1.0f, 180.0f);
    EXPECT_EQ (halfTurn.getNextSample(), -1.0f);

    auto noTurn = makeFreeLFO (1000.0, 2.0f, square);
    auto fullTurn = makeFreeLFO (1000.0, 2.0f, square, 1.0f, 360.0f);
    EXPECT_EQ (render (noTurn, 2000), render (fullTurn, 2000));

    // -90 degrees at phase 0 reads the sine at p = 0.75.
    auto backwards = makeFreeLFO (1000.0, 2.0f, sine, 1.0f, -90.0f);
    EXPECT_NEAR (backwards.getNextSample(), -1.0f, 1e-6f);

    // A quarter turn ahead: the sine becomes a cosine, sample by sample.
    auto quarter = makeFreeLFO (1000.0, 4.0f, sine, 1.0f, 90.0f);
    const auto out = render (quarter, 600);

    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_NEAR (out[n], std::cos (twoPi * 4.0 * (double) n / 1000.0), 2e-4) << n;

    // The offset does not move the phase itself.
    EXPECT_NEAR (quarter.phase, 0.4f, 1e-4f);
}

TEST (LFOTest, SampleAndHoldChangesOnTheSampleAfterTheWrap)
{
    // A quarter cycle per sample: the phase wraps on every fourth sample.
    auto lfo = makeFreeLFO (100.0, 25.0f, sampleAndHold);
    ASSERT_EQ (lfo.phaseIncrement, 0.25f);

    // No value has been drawn before the first wrap.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (lfo.getNextSample(), 0.0f) << n;

    EXPECT_EQ (lfo.phase, 0.0f);

    std::vector<float> held;
    float previous = 0.0f;

    for (int cycle = 0; cycle < 16; ++cycle)
    {
        SCOPED_TRACE (cycle);
        EXPECT_EQ (lfo.previousRandom, previous);
        const auto value = lfo.getNextSample();
        EXPECT_GE (value, -1.0f);
        EXPECT_LT (value, 1.0f);

        // Held through the sample that wraps; the draw lands after that sample's value is read.
        for (int n = 1; n < 4; ++n)
            EXPECT_EQ (lfo.getNextSample(), value);

        EXPECT_NE (lfo.currentRandom, value);
        previous = value;
        held.push_back (value);
    }

    // Drawn from the clock-seeded generator: the held values are not all alike.
    std::sort (held.begin(), held.end());
    EXPECT_GT (std::unique (held.begin(), held.end()) - held.begin(), 8);
}

TEST (LFOTest, SmoothRandomIsContinuousUnlessOffset)
{
    auto maxStep = [] (float phaseDegrees)
    {
        // 10 samples per cycle at most move a smoothstep of height 2 by 1.5 * 2 / 100 per sample.
        auto lfo = makeFreeLFO (1000.0, 10.0f, smoothRandom, 1.0f, phaseDegrees);
        const auto out = render (lfo, 3000);
        float largest = 0.0f;

        for (size_t i = 1; i < out.size(); ++i)
            largest = std::max (largest, std::abs (out[i] - out[i - 1]));

        return largest;
    };

    EXPECT_LE (maxStep (0.0f), 0.0301f);

    // Draws follow the unshifted phase, so with an offset the value jumps at each wrap.
    EXPECT_GT (maxStep (180.0f), 0.1f);
}

TEST (LFOTest, DepthZeroSilencesButThePhaseAndDrawsRunOn)
{
    for (int shape = sine; shape <= smoothRandom; ++shape)
    {
        SCOPED_TRACE (shape);
        auto lfo = makeFreeLFO (100.0, 25.0f, shape, 0.0f);

        for (const auto v : render (lfo, 41))
            ASSERT_EQ (v, 0.0f);

        EXPECT_EQ (lfo.phase, 0.25f);
        EXPECT_NE (lfo.currentRandom, 0.0f);
        EXPECT_NE (lfo.previousRandom, 0.0f);
    }
}

TEST (LFOTest, PrepareRestartsThePhaseOnly)
{
    LFO lfo;
    EXPECT_EQ (lfo.getNextSample(), 0.0f);

    lfo.prepare (1000.0);
    lfo.setBpm (90.0);
    lfo.setParameters (300.0f, false, 0, saw, 1.0f, 0.0f);
    render (lfo, 17);
    ASSERT_NE (lfo.phase, 0.0f);
    const auto increment = lfo.phaseIncrement;
    const auto current = lfo.currentRandom;
    const auto previous = lfo.previousRandom;

    lfo.prepare (2000.0);
    EXPECT_EQ (lfo.phase, 0.0f);
    EXPECT_EQ (lfo.sampleRate, 2000.0);
    EXPECT_EQ (lfo.bpm, 90.0);
    EXPECT_EQ (lfo.phaseIncrement, increment);
    EXPECT_EQ (lfo.currentRandom, current);
    EXPECT_EQ (lfo.previousRandom, previous);
    EXPECT_EQ (lfo.getNextSample(), -1.0f);

    lfo.reset();
    EXPECT_EQ (lfo.phase, 0.0f);
}

TEST (LFOTest, EachLfoDrawsFromItsOwnGeneratorWhateverThreadRunsIt)
{
    // Seeded alike, two LFOs draw the same values, though one runs on this thread with a third
    // LFO drawing in between and the other runs on a thread of its own.
    auto a = makeFreeLFO (100.0, 25.0f, sampleAndHold);
    auto b = makeFreeLFO (100.0, 25.0f, sampleAndHold);
    auto other = makeFreeLFO (100.0, 25.0f, sampleAndHold);
    a.random.setSeed (3);
    b.random.setSeed (3);

    std::vector<float> fromA;

    for (int n = 0; n < 400; ++n)
    {
        fromA.push_back (a.getNextSample());
        other.getNextSample();
    }

    std::vector<float> fromB;
    std::thread ([&] { fromB = render (b, 400); }).join();

    EXPECT_EQ (fromA, fromB);
    EXPECT_NE (render (a, 40), render (other, 40));
}

TEST (LFOTest, EachLfoIsSeededDifferentlyWhenConstructed)
{
    LFO first, second;
    EXPECT_NE (first.random.nextInt64(), second.random.nextInt64());
}

TEST (LFOTest, RandomValuesAreUniformInMinusOneToOne)
{
    // One draw per sample: a wrap at every sample.
    auto lfo = makeFreeLFO (100.0, 100.0f, sampleAndHold);
    ASSERT_EQ (lfo.phaseIncrement, 1.0f);

    constexpr int draws = 20000;
    int bins[10] {};
    double sum = 0.0;

    lfo.getNextSample();

    for (int n = 0; n < draws; ++n)
    {
        const auto value = lfo.getNextSample();
        ASSERT_GE (value, -1.0f);
        ASSERT_LT (value, 1.0f);
        sum += value;
        ++bins[std::clamp ((int) ((value + 1.0f) * 5.0f), 0, 9)];
    }

    EXPECT_NEAR (sum / draws, 0.0, 0.03);

    // 2000 expected in each bin, with a standard deviation of about 42.
    for (const auto count : bins)
        EXPECT_NEAR (count, draws / 10, 250);
}
