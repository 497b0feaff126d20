// Heap allocations on the audio thread of a host: the built Dorvane.vst3, loaded through JUCE's
// VST3 hosting with dlopen, processes its blocks on threads that are new for every round, as the
// audio threads of a host's worker pool or a restarted audio device are. Everything inside each
// processBlock call is counted: the host's side, the VST3 wrapper's and our own code, together
// with what a thread's first use of the module costs (unless the module's thread-local storage is
// static, the dynamic loader allocates a thread's block of it with malloc when that thread first
// touches it). One test brings the plug-in its parameter changes before the new threads start, so
// they count the audio path alone; the other brings them with each new thread's first block, as a
// host's automation does, so the wrapper applies them there.

#include "CountingAllocator.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int roundsPerModel = 6;
    constexpr int blocksPerRound = 4;

    const char* const modelNames[] { "ARP", "MOOG", "MS-20", "SEM" };

    constexpr float sampleAndHold = 4, smoothRandom = 5;
    constexpr float sourceLfo1 = 1, sourceLfo2 = 2, sourceEnv1 = 3, sourceFollower = 5;
    constexpr float destCutoff = 1, destResonance = 2, destDrive = 3, destSemMode = 5;

    /** Both LFOs on their random shapes, synchronised to 1/64 at 480 BPM (128 Hz): each draws a
        new random value every 375 samples, so in every block of every round. */
    void routeRandomLfos (HostedPlugin& host)
    {
        host.playHead.bpm = 480.0;

        for (const auto* lfo : { "lfo1", "lfo2" })
        {
            const std::string prefix (lfo);
            host.set ((prefix + "Sync").c_str(), 1.0f);
            host.set ((prefix + "SyncDiv").c_str(), 0.0f);
            host.set ((prefix + "Depth").c_str(), 1.0f);
        }

        host.set ("lfo1Shape", sampleAndHold);
        host.set ("lfo2Shape", smoothRandom);

        host.routeSlot (1, sourceLfo1, destCutoff, 0.5f);
        host.routeSlot (2, sourceLfo2, destResonance, 0.3f);
        host.routeSlot (3, sourceEnv1, destDrive, 0.5f);
        host.routeSlot (4, sourceFollower, destSemMode, 1.0f);
    }

    /** Blocks of noise with an input level that opens the envelopes' gate. */
    std::vector<juce::AudioBuffer<float>> noiseBlocks (juce::Random& random)
    {
        std::vector<juce::AudioBuffer<float>> blocks (blocksPerRound, juce::AudioBuffer<float> (2, blockSize));

        for (auto& block : blocks)
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                for (int n = 0; n < block.getNumSamples(); ++n)
                    block.setSample (ch, n, random.nextFloat() - 0.5f);

        return blocks;
    }

    /** A note-on and the mod wheel, as a host's MIDI input would bring them. */
    void fillMidi (juce::MidiBuffer& midi)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 7);
    }

    /** Processes the blocks on a thread made for this round only, counting the allocations made
        inside the processBlock calls on it (and nothing the thread does around them). */
    alloc::AllocationReport processOnANewThread (HostedPlugin& host, std::vector<juce::AudioBuffer<float>>& blocks,
                                                 juce::MidiBuffer& midi)
    {
        alloc::AllocationReport total;

        std::thread audioThread ([&]
        {
            for (auto& block : blocks)
            {
                fillMidi (midi);   // the host clears the buffer after each block; the space stays

                alloc::AllocationCounter counter;
                host.process (block, midi);
                auto report = counter.stop();

                if (report.count > 0 && total.count == 0)
                    total.where = report.where;

                total.count += report.count;
            }
        });

        audioThread.join();
        return total;
    }

    /** The plug-in loaded and set up as a host has it before it plays: LFOs and routing set, and
        its first block processed on the test's main thread. JUCE's hosting code (the test's side,
        not the plug-in's) sizes its own channel lists in that block, so it is not counted. */
    struct RoutedHost
    {
        RoutedHost()
        {
            routeRandomLfos (host);
            midi.ensureSize (1024);
            processUncounted();
        }

        /** One block on the calling thread, which hands the plug-in the parameter changes made since. */
        void processUncounted()
        {
            auto block = noiseBlocks (random);
            fillMidi (midi);
            host.process (block.front(), midi);
        }

        HostedPlugin host { rate, blockSize };
        juce::Random random { 17 };
        juce::MidiBuffer midi;
    };

    void expectFinite (const std::vector<juce::AudioBuffer<float>>& blocks)
    {
        for (const auto& block : blocks)
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                ASSERT_TRUE (std::isfinite (block.getMagnitude (ch, 0, block.getNumSamples())));
    }
} // namespace

TEST (HostAllocation, FreshAudioThreadsAllocateNothingForEveryModelWithRandomLfosRouted)
{
    RoutedHost setup;

    for (int model = 0; model < 4; ++model)
    {
        SCOPED_TRACE (modelNames[model]);

        // The model change reaches the plug-in here, so the new threads below bring it none: what
        // they count is the audio path itself, the LFOs' random draws among it.
        setup.host.set ("filterModel", (float) model);
        setup.processUncounted();

        for (int round = 0; round < roundsPerModel; ++round)
        {
            auto blocks = noiseBlocks (setup.random);
            const auto report = processOnANewThread (setup.host, blocks, setup.midi);

            EXPECT_EQ (report.count, 0) << "round " << round << ", allocations:\n" << report.where;
            expectFinite (blocks);
        }
    }
}

TEST (HostAllocation, AutomationArrivingOnFreshAudioThreadsAllocatesNothing)
{
    RoutedHost setup;

    for (int model = 0; model < 4; ++model)
    {
        SCOPED_TRACE (modelNames[model]);
        setup.host.set ("filterModel", (float) model);

        for (int round = 0; round < roundsPerModel; ++round)
        {
            // Host automation: the wrapper applies these changes on the new thread, in its first block.
            setup.host.set ("cutoff", 200.0f + 4000.0f * setup.random.nextFloat());
            setup.host.set ("lfo1Depth", 0.5f + 0.5f * setup.random.nextFloat());

            auto blocks = noiseBlocks (setup.random);
            const auto report = processOnANewThread (setup.host, blocks, setup.midi);

            EXPECT_EQ (report.count, 0) << "round " << round << ", allocations:\n" << report.where;
            expectFinite (blocks);
        }
    }
}
