/*
 * Unit tests for the processor's fixed answers to host queries, its bus-layout check, and its
 * parameter smoothers before and after prepareToPlay. Smoothers are reached through
 * ProcessorTestAccess and stepped by rampSteps, which counts samples until a ramp settles. The
 * last test reuses one processor across several sample rates, so each prepare must reset both ramp
 * length and starting values.
 */
#include "ProcessorTestAccess.h"
#include "SetParameter.h"

#include <gtest/gtest.h>

namespace
{
    // Counts the steps a smoother takes to reach a new target.
    int rampSteps (juce::SmoothedValue<float>& smoother, float target)
    {
        smoother.setTargetValue (target);
        int steps = 0;

        // The million-step cap stops a smoother that never settles from hanging the test; a target
        // reached at once returns 0.
        while (smoother.isSmoothing() && steps < 1000000)
        {
            smoother.getNextValue();
            ++steps;
        }

        return steps;
    }

} // namespace

TEST (VelafonAudioProcessorTest, AnswersTheHostsQuestions)
{
    VelafonAudioProcessor p;

    EXPECT_EQ (p.getName(), "Velafon");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
    // Index 5 is past the single program, yet it still answers with the default name.
    EXPECT_EQ (p.getProgramName (5), "Default");
    EXPECT_EQ (p.getBypassParameter(), nullptr);

    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST (VelafonAudioProcessorTest, BusCheckAcceptsOnlyMatchingMonoOrStereo)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };

    // Only equal mono or stereo pairs pass; mismatched widths, disabled buses and wider sets such
    // as 5.1 or LCR fail.
    const Case cases[] {
        { Set::mono(),       Set::mono(),       true },
        { Set::stereo(),     Set::stereo(),     true },
        { Set::mono(),       Set::stereo(),     false },
        { Set::stereo(),     Set::mono(),       false },
        { Set::disabled(),   Set::stereo(),     false },
        { Set::stereo(),     Set::disabled(),   false },
        { Set::disabled(),   Set::disabled(),   false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::createLCR(),  Set::createLCR(),  false },
        { Set::stereo(),     Set::createLCR(),  false },
    };

    VelafonAudioProcessor p;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted);
    }
}

TEST (VelafonAudioProcessorTest, SmoothersTakeNewTargetsAtOnceBeforePrepare)
{
    VelafonAudioProcessor p;

    for (auto* smoother : ProcessorTestAccess::smoothers (p))
    {
        // With no sample rate the ramp has no length, so the new target is reached after zero
        // steps.
        EXPECT_EQ (rampSteps (*smoother, 0.5f), 0);
        EXPECT_EQ (smoother->getCurrentValue(), 0.5f);
    }
}

TEST (VelafonAudioProcessorTest, PrepareRestartsSmoothersAtCurrentValuesWithTwentyMillisecondRamps)
{
    VelafonAudioProcessor p;
    setPlain (p, "cutoff", 440.0f);
    setPlain (p, "outputGain", -6.0f);

    struct Case { double rate; int steps; };
    // Expected steps are 20 ms of samples, e.g. 44100 x 0.02 = 882 and 96000 x 0.02 = 1920.
    const Case cases[] { { 44100.0, 882 }, { 48000.0, 960 }, { 96000.0, 1920 }, { 22050.0, 441 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        p.prepareToPlay (c.rate, 512);

        auto smoothers = ProcessorTestAccess::smoothers (p);
        // The previous iteration left each smoother one unit above its start, so these checks show
        // prepare reloads values from the parameters.
        EXPECT_EQ (smoothers[4]->getCurrentValue(), 440.0f);
        EXPECT_EQ (smoothers[1]->getCurrentValue(), -6.0f);
        EXPECT_EQ (smoothers[2]->getCurrentValue(), 100.0f);

        for (auto* smoother : smoothers)
        {
            EXPECT_FALSE (smoother->isSmoothing());
            // Adding 1 makes the target differ from the current value, forcing a full ramp.
            EXPECT_EQ (rampSteps (*smoother, smoother->getTargetValue() + 1.0f), c.steps);
        }
    }
}
