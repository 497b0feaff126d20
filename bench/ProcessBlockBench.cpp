// Real-time factor of the whole audio path: seconds of audio processed per second of CPU time,
// at 48 kHz stereo in 512-sample blocks, with all four modulation slots in use.

#include "engine/ParamIDs.h"
#include "engine/VelafonAudioProcessor.h"
#include "SetParameter.h"

#include <benchmark/benchmark.h>

namespace
{
    // One block is 512 / 48000 seconds, about 10.7 ms of audio, the unit that reportRealTimeFactor
    // counts in.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;


    void setUpModulatedPatch (VelafonAudioProcessor& p, int model)
    {
        setPlain (p, ParamIDs::filterModel, (float) model);
        setPlain (p, ParamIDs::resonance, 0.4f);
        setPlain (p, ParamIDs::drive, 6.0f);

        // from is written to the slot's source and to to its destination; only the fourth slot
        // gives them different values.
        struct Slot { const char* source; const char* dest; const char* amount; const char* enabled; float from, to; };
        const Slot slots[] {
            { ParamIDs::mod1Source, ParamIDs::mod1Dest, ParamIDs::mod1Amount, ParamIDs::mod1Enabled, 1.0f, 1.0f }, // LFO1 -> Cutoff
            { ParamIDs::mod2Source, ParamIDs::mod2Dest, ParamIDs::mod2Amount, ParamIDs::mod2Enabled, 2.0f, 2.0f }, // LFO2 -> Resonance
            { ParamIDs::mod3Source, ParamIDs::mod3Dest, ParamIDs::mod3Amount, ParamIDs::mod3Enabled, 3.0f, 3.0f }, // ENV1 -> Drive
            { ParamIDs::mod4Source, ParamIDs::mod4Dest, ParamIDs::mod4Amount, ParamIDs::mod4Enabled, 5.0f, 4.0f }, // Follower -> Mix
        };

        // Every slot gets amount 0.5 and is switched on, so the timed path runs all four slots.
        for (const auto& slot : slots)
        {
            setPlain (p, slot.source, slot.from);
            setPlain (p, slot.dest, slot.to);
            setPlain (p, slot.amount, 0.5f);
            setPlain (p, slot.enabled, 1.0f);
        }

        setPlain (p, ParamIDs::lfo2Rate, 3.0f);
    }

    // nextFloat gives 0 to 1, so samples lie in -0.5 to 0.5. A fixed seed makes every run see the
    // same noise.
    void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample (ch, n, random.nextFloat() - 0.5f);
    }

    void reportRealTimeFactor (benchmark::State& state)
    {
        // For example, 1000 iterations give 1000 × 512 / 48000 ≈ 10.67 s of audio. kIsRate divides
        // that by the measured time, so 100 ms of processing reads as about 107 times real time.
        const auto audioSeconds = (double) state.iterations() * blockSize / sampleRate;
        state.counters["x_realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    }

    void processNoise (benchmark::State& state)
    {
        VelafonAudioProcessor processor;
        setUpModulatedPatch (processor, (int) state.range (0));
        processor.prepareToPlay (sampleRate, blockSize);

        // input holds the noise once. buffer is overwritten by processBlock, so it is refilled
        // from input each iteration and every block sees the same input.
        juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
        // No MIDI events are sent in any block.
        juce::MidiBuffer midi;
        juce::Random random (1);
        fillNoise (input, random);

        for (auto _ : state)
        {
            // The true flag reuses buffer's storage, since both buffers have the same size, which
            // keeps allocation out of the timed loop.
            buffer.makeCopyOf (input, true);
            processor.processBlock (buffer, midi);
            // Keeps the output observable so the processing is not optimised away.
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTimeFactor (state);
    }

    // Silence after loud input: decaying states must not fall into slow denormal arithmetic.
    void processSilenceAfterNoise (benchmark::State& state)
    {
        VelafonAudioProcessor processor;
        setUpModulatedPatch (processor, (int) state.range (0));
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (2);

        // 200 blocks, about 2.1 s of noise, build up state in the audio path before timing begins.
        // The seed differs from processNoise's.
        for (int i = 0; i < 200; ++i)
        {
            fillNoise (buffer, random);
            processor.processBlock (buffer, midi);
        }

        for (auto _ : state)
        {
            // Cleared every iteration because processBlock writes its output into the buffer.
            // Without this, the next input would be the previous output rather than silence.
            buffer.clear();
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        reportRealTimeFactor (state);
    }
} // namespace

// Argument: the filter model, 0 ARP, 1 MOOG, 2 MS-20, 3 SEM.
BENCHMARK (processNoise)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
// Runs the same four models as processNoise, so each model has a figure under noise and one under
// silence.
BENCHMARK (processSilenceAfterNoise)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
