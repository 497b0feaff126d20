// Heap allocations of the processor's audio path, calling processBlock directly: after
// prepareToPlay, on a block longer than the prepared size and on blocks before any prepareToPlay.
// CountingAllocator.cpp replaces the allocation functions for this whole executable, which is why
// it stands apart from the other unit tests (and from the sanitizer build, whose runtime owns
// them). HostAllocationTest.cpp does the same through the built VST3 on new threads.

#include "CountingAllocator.h"
#include "engine/ParamIDs.h"
#include "engine/VelafonAudioProcessor.h"
#include "SetParameter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** Every source routed somewhere and both LFOs on their random shapes, LFO2 synchronised. */
    void routeEverything (VelafonAudioProcessor& processor)
    {
        setPlain (processor, ParamIDs::lfo1Shape, 4.0f);
        setPlain (processor, ParamIDs::lfo2Shape, 5.0f);
        setPlain (processor, ParamIDs::lfo1Rate, 20.0f);
        setPlain (processor, ParamIDs::lfo1Depth, 1.0f);
        setPlain (processor, ParamIDs::lfo2Sync, 1.0f);
        setPlain (processor, ParamIDs::lfo2SyncDiv, 0.0f);
        setPlain (processor, ParamIDs::lfo2Depth, 1.0f);

        const char* sources[] { ParamIDs::mod1Source, ParamIDs::mod2Source, ParamIDs::mod3Source, ParamIDs::mod4Source };
        const char* dests[] { ParamIDs::mod1Dest, ParamIDs::mod2Dest, ParamIDs::mod3Dest, ParamIDs::mod4Dest };
        const char* enables[] { ParamIDs::mod1Enabled, ParamIDs::mod2Enabled, ParamIDs::mod3Enabled, ParamIDs::mod4Enabled };

        for (int slot = 0; slot < 4; ++slot)
        {
            setPlain (processor, sources[slot], (float) (slot + 1));
            setPlain (processor, dests[slot], (float) (slot + 1));
            setPlain (processor, enables[slot], 1.0f);
        }
    }

    void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample (ch, n, random.nextFloat() - 0.5f);
    }

    /** Allocations made by one processBlock call, with where they came from. */
    alloc::AllocationReport countProcessBlock (VelafonAudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                                               juce::MidiBuffer& midi)
    {
        alloc::AllocationCounter counter;
        processor.processBlock (buffer, midi);
        return counter.stop();
    }

    /** One block of fresh noise through each model in turn: none may allocate, and every output
        must stay finite. */
    void expectEveryModelAllocatesNothing (VelafonAudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                                           juce::Random& random)
    {
        juce::MidiBuffer midi;

        for (int model = 0; model < 4; ++model)
        {
            fillNoise (buffer, random);
            setPlain (processor, ParamIDs::filterModel, (float) model);

            const auto report = countProcessBlock (processor, buffer, midi);
            ASSERT_EQ (report.count, 0) << "model " << model << ", allocations:\n" << report.where;

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                ASSERT_TRUE (std::isfinite (buffer.getMagnitude (ch, 0, buffer.getNumSamples())));
        }
    }
} // namespace

TEST (Allocation, ProcessBlockAllocatesNothingAfterPrepare)
{
    VelafonAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    routeEverything (processor);

    // MIDI with a long SysEx, a model change every block and bypass toggles.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 7);
    const juce::uint8 sysex[300] {};
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 9);

    juce::Random random (5);

    for (int block = 0; block < 64; ++block)
    {
        fillNoise (buffer, random);
        setPlain (processor, ParamIDs::filterModel, (float) (block % 4));
        setPlain (processor, ParamIDs::bypass, block % 16 == 15 ? 1.0f : 0.0f);
        setPlain (processor, ParamIDs::cutoff, 20.0f + 19000.0f * random.nextFloat());

        const auto report = countProcessBlock (processor, buffer, midi);
        ASSERT_EQ (report.count, 0) << "block " << block << ", allocations:\n" << report.where;
    }
}

TEST (Allocation, BlocksLongerThanPreparedAllocateNothing)
{
    VelafonAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    routeEverything (processor);

    juce::Random random (6);

    // Just over the prepared size, several times it with a remainder, and far beyond it.
    for (const auto length : { 257, 256 * 3 + 100, 256 * 16, 44100 })
    {
        SCOPED_TRACE (length);
        juce::AudioBuffer<float> buffer (2, length);
        ASSERT_NO_FATAL_FAILURE (expectEveryModelAllocatesNothing (processor, buffer, random));
    }
}

TEST (Allocation, BlocksBeforeAnyPrepareToPlayAllocateNothing)
{
    juce::Random random (7);

    // A fresh processor for each size, so that every block is one before any prepareToPlay.
    for (const auto length : { 1, 64, 512, 1000, 4096, 44100 })
    {
        SCOPED_TRACE (length);
        VelafonAudioProcessor processor;
        routeEverything (processor);
        juce::AudioBuffer<float> buffer (2, length);
        ASSERT_NO_FATAL_FAILURE (expectEveryModelAllocatesNothing (processor, buffer, random));
    }
}
