/*
 * Tests of the processor's block processing: the level meters, bypass that freezes the modulators
 * while still reading MIDI, velocity and mod wheel taken from MIDI, long blocks run in
 * prepared-size pieces, the filter model crossfade, modulation sums at their limits, and the input
 * gate under silence and non-finite input. Each test sets parameters with setPlain, usually calls
 * prepareToPlay, and then processes buffers through the helpers below. Inner state that
 * processBlock does not return is read through ProcessorTestAccess. Two processors fed the same
 * audio are compared sample for sample to prove state is frozen or carried across exactly.
 */
#include "ProcessorTestAccess.h"
#include "SetParameter.h"
#include "Signals.h"

#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;


    // processBlock takes the MIDI buffer by non-const reference, so the caller's const buffer is
    // copied into a local one and stays unchanged.
    void process (VelafonAudioProcessor& p, juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi = {})
    {
        juce::MidiBuffer events (midi);
        p.processBlock (buffer, events);
    }

    // The buffer is taken by value, so the caller's input is left as it was and can be fed to a
    // second processor; the returned copy holds the output.
    juce::AudioBuffer<float> processed (VelafonAudioProcessor& p, juce::AudioBuffer<float> buffer,
                                        const juce::MidiBuffer& midi = {})
    {
        process (p, buffer, midi);
        return buffer;
    }

    // Puts the one message at sample position 0 of a new buffer, so it is read before any audio of
    // the block.
    juce::MidiBuffer single (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        return midi;
    }

    /** Level in dB of a steady tone through the processor, from its second half. */
    double toneLevelDb (VelafonAudioProcessor& p, double frequency, float amplitude = 0.01f)
    {
        // Half a second at 48 kHz is 24000 samples; the RMS covers samples 12000 to 23999, after
        // the filter has settled on the tone.
        auto tone = signals::sine (1, (int) rate / 2, frequency, amplitude, rate);
        process (p, tone);
        return signals::toDecibels (signals::rms (tone, 0, tone.getNumSamples() / 2, tone.getNumSamples() / 2));
    }

    void routeModWheel (VelafonAudioProcessor& p, float destination, float amount)
    {
        // Fills modulation slot 1 with source 7 and the given destination and amount, then enables
        // it. Each caller then sends controller 1 at 127, so the routed sum equals the full
        // amount.
        setPlain (p, ParamIDs::mod1Source, 7.0f);
        setPlain (p, ParamIDs::mod1Dest, destination);
        setPlain (p, ParamIDs::mod1Amount, amount);
        setPlain (p, ParamIDs::mod1Enabled, 1.0f);
    }
} // namespace

TEST (BlockProcessing, MetersHoldTheBlockPeaksAndFreezeWhileBypassed)
{
    VelafonAudioProcessor p;
    // Mix 0 leaves only the dry signal, so the output peak is the input peak scaled by the -6 dB
    // gain: 0.75 × 10^(-6/20) = 0.75 × 10^-0.3 ≈ 0.376.
    setPlain (p, ParamIDs::mix, 0.0f);
    setPlain (p, ParamIDs::outputGain, -6.0f);
    p.prepareToPlay (rate, blockSize);

    auto block = signals::noise (2, blockSize, 0.25f);
    // This sample is larger in magnitude than the 0.25 noise, so both meters are set by its
    // absolute value of 0.75.
    block.setSample (1, 100, -0.75f);
    process (p, block);

    EXPECT_EQ (p.inputPeak.load(), 0.75f);
    EXPECT_FLOAT_EQ (p.outputPeak.load(), 0.75f * std::pow (10.0f, -0.3f));

    // While bypassed, the meters keep their last values even though this noise is louder.
    setPlain (p, ParamIDs::bypass, 1.0f);
    auto loud = signals::noise (2, blockSize, 0.9f);
    process (p, loud);
    EXPECT_EQ (p.inputPeak.load(), 0.75f);

    setPlain (p, ParamIDs::bypass, 0.0f);
    // After bypass ends, a zero-length block sets both meters to 0. This shows the meters hold the
    // peaks of the latest block only.
    juce::AudioBuffer<float> empty (2, 0);
    process (p, empty);
    EXPECT_EQ (p.inputPeak.load(), 0.0f);
    EXPECT_EQ (p.outputPeak.load(), 0.0f);
}

TEST (BlockProcessing, BypassFreezesEnvelopesLfosAndFiltersButStillTakesMidi)
{
    // One processor is bypassed for a few blocks in the middle; the other never sees those blocks.
    VelafonAudioProcessor interrupted, straight;

    // Both processors get the same routing, LFO1 to cutoff and ENV1 to resonance. If the LFO, the
    // envelope or the filter moved during the bypassed blocks, the two outputs would differ
    // afterwards.
    for (auto* p : { &interrupted, &straight })
    {
        setPlain (*p, ParamIDs::filterModel, 1.0f);
        setPlain (*p, ParamIDs::mod1Source, 1.0f);   // LFO1
        setPlain (*p, ParamIDs::mod1Dest, 1.0f);     // Cutoff
        setPlain (*p, ParamIDs::mod1Amount, 0.5f);
        setPlain (*p, ParamIDs::mod1Enabled, 1.0f);
        setPlain (*p, ParamIDs::mod2Source, 3.0f);   // ENV1
        setPlain (*p, ParamIDs::mod2Dest, 2.0f);     // Resonance
        setPlain (*p, ParamIDs::mod2Amount, 0.8f);
        setPlain (*p, ParamIDs::mod2Enabled, 1.0f);
        setPlain (*p, ParamIDs::lfo1Rate, 7.0f);
        p->prepareToPlay (rate, blockSize);
    }

    // Seeds 1 and 2 give two different noise blocks that can be repeated.
    const auto first = signals::noise (2, blockSize, 0.5f, 1);
    const auto last = signals::noise (2, blockSize, 0.5f, 2);

    processed (interrupted, first);
    processed (straight, first);

    setPlain (interrupted, ParamIDs::bypass, 1.0f);
    for (int i = 0; i < 5; ++i)
    {
        // Loud noise, each block with a note-on at velocity 32, which would move the envelope if
        // it were processed.
        auto other = signals::noise (2, blockSize, 0.9f, 10 + i);
        const auto input = other;
        process (interrupted, other, single (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 32)));

        // Bypassed audio comes back unchanged, checked on channel 0.
        for (int n = 0; n < blockSize; ++n)
            ASSERT_EQ (other.getSample (0, n), input.getSample (0, n));
    }
    setPlain (interrupted, ParamIDs::bypass, 0.0f);

    // The note-on was still read under bypass: 32 / 127 ≈ 0.252.
    EXPECT_FLOAT_EQ (ProcessorTestAccess::velocity (interrupted), 32.0f / 127.0f);

    // The same block through both processors must give identical samples, so the bypassed blocks
    // changed none of the modulation or filter state.
    const auto a = processed (interrupted, last);
    const auto b = processed (straight, last);

    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < blockSize; ++n)
            ASSERT_EQ (a.getSample (ch, n), b.getSample (ch, n)) << "channel " << ch << " sample " << n;
}

TEST (BlockProcessing, MidiSetsVelocityAndModWheelFromQualifyingEventsOnly)
{
    VelafonAudioProcessor p;
    p.prepareToPlay (rate, blockSize);
    // Before any note arrives the velocity is 1.
    EXPECT_EQ (ProcessorTestAccess::velocity (p), 1.0f);

    struct Case { juce::MidiMessage message; float velocity, modWheel; };
    // The rows run in order on one processor, and each expected value carries over from the row
    // before unless a qualifying event changes it. A note-on at velocity 0, a note-off, controller
    // 7 and the pitch wheel change nothing. Controller 1 on channel 16 sets the mod wheel to 127 /
    // 127 = 1, so any channel counts.
    const Case cases[] {
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64),   64.0f / 127.0f, 0.0f },
        { juce::MidiMessage::noteOn (9, 60, (juce::uint8) 0),    64.0f / 127.0f, 0.0f },   // velocity 0: ignored
        { juce::MidiMessage::noteOff (1, 60, (juce::uint8) 100), 64.0f / 127.0f, 0.0f },
        { juce::MidiMessage::controllerEvent (16, 1, 127),       64.0f / 127.0f, 1.0f },
        { juce::MidiMessage::controllerEvent (1, 7, 10),         64.0f / 127.0f, 1.0f },   // not controller 1
        { juce::MidiMessage::pitchWheel (1, 0),                  64.0f / 127.0f, 1.0f },
        { juce::MidiMessage::noteOn (3, 10, (juce::uint8) 127),  1.0f,           1.0f },
    };

    juce::AudioBuffer<float> buffer (2, 16);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message.getDescription().toStdString());
        // Silence, so only the MIDI can change the state.
        buffer.clear();
        process (p, buffer, single (c.message));
        EXPECT_FLOAT_EQ (ProcessorTestAccess::velocity (p), c.velocity);
        EXPECT_FLOAT_EQ (ProcessorTestAccess::modWheel (p), c.modWheel);
    }

    // The last qualifying event of a block wins.
    juce::MidiBuffer several;
    // Two note-ons at samples 0 and 5: the velocity becomes 40 / 127, from the later one.
    several.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 20), 0);
    several.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 40), 5);
    process (p, buffer, several);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::velocity (p), 40.0f / 127.0f);
}

TEST (BlockProcessing, ABlockLongerThanPreparedEqualsTheSameAudioInPreparedSizePieces)
{
    // "whole" is prepared for the long block and runs it in one piece; "pieces" is prepared for 256
    // samples and runs the same block in pieces of 256 and a remainder; "blocks" gets the audio
    // from its host in blocks of 256. A model change, a cutoff ramp and the random LFOs (their
    // generators seeded alike) all run across the piece boundaries.
    constexpr int prepared = 256;
    // 11 × 256 + 37 = 2853 samples: eleven full pieces and a remainder of 37.
    constexpr int longBlock = 11 * prepared + 37;

    VelafonAudioProcessor whole, pieces, blocks;

    for (auto* p : { &whole, &pieces, &blocks })
    {
        setPlain (*p, ParamIDs::lfo1Shape, 4.0f);     // S&H
        setPlain (*p, ParamIDs::lfo1Rate, 20.0f);
        setPlain (*p, ParamIDs::lfo1Depth, 1.0f);
        setPlain (*p, ParamIDs::lfo2Shape, 5.0f);     // Smooth Random
        setPlain (*p, ParamIDs::lfo2Sync, 1.0f);
        setPlain (*p, ParamIDs::lfo2SyncDiv, 0.0f);
        setPlain (*p, ParamIDs::lfo2Depth, 1.0f);
        setPlain (*p, ParamIDs::mod1Source, 1.0f);    // LFO1
        setPlain (*p, ParamIDs::mod1Dest, 1.0f);      // Cutoff
        setPlain (*p, ParamIDs::mod1Amount, 0.5f);
        setPlain (*p, ParamIDs::mod1Enabled, 1.0f);
        setPlain (*p, ParamIDs::mod2Source, 2.0f);    // LFO2
        setPlain (*p, ParamIDs::mod2Dest, 2.0f);      // Resonance
        setPlain (*p, ParamIDs::mod2Amount, 0.4f);
        setPlain (*p, ParamIDs::mod2Enabled, 1.0f);
        setPlain (*p, ParamIDs::mod3Source, 3.0f);    // ENV1
        setPlain (*p, ParamIDs::mod3Dest, 4.0f);      // Mix
        setPlain (*p, ParamIDs::mod3Amount, -0.5f);
        setPlain (*p, ParamIDs::mod3Enabled, 1.0f);
        // Only "whole" is prepared for the full length, so it alone can run the block without
        // splitting it.
        p->prepareToPlay (rate, p == &whole ? longBlock : prepared);

        // Seeding after prepareToPlay makes the S&H and smooth random LFOs produce the same
        // sequence in all three processors.
        ProcessorTestAccess::lfo1 (*p).random.setSeed (11);
        ProcessorTestAccess::lfo2 (*p).random.setSeed (12);
    }

    const auto input = signals::noise (2, longBlock, 0.5f, 21);

    // The rounds switch to model 1 with cutoff 300 and then to model 3 with cutoff 5000, so the
    // model and the cutoff change while the long block is running.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);

        for (auto* p : { &whole, &pieces, &blocks })
        {
            setPlain (*p, ParamIDs::filterModel, round == 0 ? 1.0f : 3.0f);
            setPlain (*p, ParamIDs::cutoff, round == 0 ? 300.0f : 5000.0f);
            setPlain (*p, ParamIDs::resonance, round == 0 ? 0.7f : 0.2f);
        }

        const auto expected = processed (whole, input);
        const auto inPieces = processed (pieces, input);

        juce::AudioBuffer<float> inBlocks (2, longBlock);

        // Host-sized blocks: 256 samples each, and 37 in the last one.
        for (int start = 0; start < longBlock; start += prepared)
        {
            const auto length = std::min (prepared, longBlock - start);
            juce::AudioBuffer<float> block (2, length);

            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, start, length);

            process (blocks, block);

            for (int ch = 0; ch < 2; ++ch)
                inBlocks.copyFrom (ch, start, block, ch, 0, length);
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int n = 0; n < longBlock; ++n)
            {
                // Exact equality, not a tolerance: splitting the block must not change a single
                // bit of the output.
                ASSERT_EQ (inPieces.getSample (ch, n), expected.getSample (ch, n)) << "channel " << ch << " sample " << n;
                ASSERT_EQ (inBlocks.getSample (ch, n), expected.getSample (ch, n)) << "channel " << ch << " sample " << n;
            }
        }

        // "blocks" is left out because its meters hold only its last 37-sample host block.
        // "pieces" got the whole block in one call, like "whole".
        EXPECT_EQ (pieces.inputPeak.load(), whole.inputPeak.load());
        EXPECT_EQ (pieces.outputPeak.load(), whole.outputPeak.load());
    }

    // The wet path did run: the output is not the input.
    const auto last = processed (whole, input);
    // The last sample differs from the input, so the filter did process the audio.
    EXPECT_NE (last.getSample (0, longBlock - 1), input.getSample (0, longBlock - 1));
}

TEST (BlockProcessing, BlocksBeforeAnyPrepareToPlayAreProcessedWhateverTheirLength)
{
    // Before prepareToPlay the dry buffer has a default size; longer blocks go through in pieces.
    VelafonAudioProcessor unprepared;
    // Mix 0 passes the dry copy only, so any piece of the dry buffer that holds the wrong audio
    // would show in the output.
    setPlain (unprepared, ParamIDs::mix, 0.0f);

    // 5000 samples, deliberately longer than the dry buffer's size before preparation.
    const auto input = signals::noise (2, 5000, 0.5f, 22);
    const auto output = processed (unprepared, input);

    // Mix 0: the output is the dry input exactly, so every piece's dry copy was the right audio.
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < input.getNumSamples(); ++n)
            ASSERT_EQ (output.getSample (ch, n), input.getSample (ch, n)) << "channel " << ch << " sample " << n;

    // The output equals the input, so both meters must hold the same peak.
    EXPECT_EQ (unprepared.inputPeak.load(), unprepared.outputPeak.load());
}

TEST (BlockProcessing, ModelChangeStartsA64SampleCrossfadeButPrepareDoesNot)
{
    VelafonAudioProcessor p;
    p.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> block (2, 10);
    block.clear();
    process (p, block);
    // Without a model change no crossfade runs.
    EXPECT_EQ (ProcessorTestAccess::modelFadeCounter (p), 0);

    setPlain (p, ParamIDs::filterModel, 3.0f);
    process (p, block);
    EXPECT_EQ (ProcessorTestAccess::currentModel (p), 3);
    // The change starts a 64-sample fade, and this 10-sample block uses 10 of it: 64 - 10 = 54.
    EXPECT_EQ (ProcessorTestAccess::modelFadeCounter (p), 54);

    // A change during a crossfade restarts the count.
    setPlain (p, ParamIDs::filterModel, 1.0f);
    process (p, block);
    // Restarting at 64 and again using 10 samples leaves 54, not 44.
    EXPECT_EQ (ProcessorTestAccess::modelFadeCounter (p), 54);

    juce::AudioBuffer<float> empty (2, 0);
    setPlain (p, ParamIDs::filterModel, 2.0f);
    // A zero-length block does not pick up the model change, so model 1 stays current.
    process (p, empty);
    EXPECT_EQ (ProcessorTestAccess::currentModel (p), 1);

    p.prepareToPlay (rate, blockSize);
    EXPECT_EQ (ProcessorTestAccess::modelFadeCounter (p), 0);
}

TEST (BlockProcessing, ModelChangeLeavesNoStepInTheOutput)
{
    VelafonAudioProcessor p;
    setPlain (p, ParamIDs::filterModel, 1.0f);
    setPlain (p, ParamIDs::cutoff, 2000.0f);
    p.prepareToPlay (rate, blockSize);

    // Only the first two blocks of this tone are used.
    auto tone = signals::sine (1, 3 * blockSize, 200.0, 0.5f, rate);
    auto before = juce::AudioBuffer<float> (1, blockSize);
    before.copyFrom (0, 0, tone, 0, 0, blockSize);
    process (p, before);

    setPlain (p, ParamIDs::filterModel, 3.0f);
    auto after = juce::AudioBuffer<float> (1, blockSize);
    after.copyFrom (0, 0, tone, 0, blockSize, blockSize);
    process (p, after);

    // A 200 Hz tone at this level moves by well under 0.05 per sample; a hard switch would jump.
    float largestStep = std::abs (after.getSample (0, 0) - before.getSample (0, blockSize - 1));
    for (int n = 1; n < blockSize; ++n)
        largestStep = std::max (largestStep, std::abs (after.getSample (0, n) - after.getSample (0, n - 1)));

    EXPECT_LT (largestStep, 0.05f);
}

TEST (BlockProcessing, CutoffSumOfOneRaisesTheCutoffBySixOctaves)
{
    // SEM low-pass, resonance 0, mono: its cutoff sits 6.02 dB below the passband.
    VelafonAudioProcessor p;
    // Model 3 with a 100 Hz cutoff; slot 1 sends the mod wheel to destination 1, the cutoff, at
    // amount 1.
    setPlain (p, ParamIDs::filterModel, 3.0f);
    setPlain (p, ParamIDs::cutoff, 100.0f);
    routeModWheel (p, 1.0f, 1.0f);
    p.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> silence (1, 16);
    silence.clear();
    // Controller 1 at 127 sets the mod wheel to 1, so the cutoff sum of 1 should move 100 Hz up to
    // 100 × 2^6 = 6400 Hz.
    process (p, silence, single (juce::MidiMessage::controllerEvent (1, 1, 127)));

    // The 2x linear interpolation ahead of the filter droops by (1 + cos (2 pi f / 2fs)) / 2.
    const auto droopDb = signals::toDecibels ((1.0 + std::cos (juce::MathConstants<double>::twoPi * 6400.0 / (2.0 * rate))) / 2.0);
    // 400 Hz lies far below the raised cutoff, which makes it the reference level.
    const auto passband = toneLevelDb (p, 400.0);
    EXPECT_NEAR (toneLevelDb (p, 6400.0) - passband, -6.02 + droopDb, 0.1);
}

TEST (BlockProcessing, DriveSumOfMinusOneGivesZeroDecibelsWhateverTheKnob)
{
    VelafonAudioProcessor modulated, clean;
    // Drive 24 with the mod wheel sent to destination 3 at amount -1. At full wheel the sum of -1
    // must give output identical to that of the processor left at its default drive.
    setPlain (modulated, ParamIDs::drive, 24.0f);
    routeModWheel (modulated, 3.0f, -1.0f);

    for (auto* p : { &modulated, &clean })
    {
        p->prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> silence (2, 16);
        silence.clear();
        // Both processors get the same controller message, so their MIDI state matches as well.
        process (*p, silence, single (juce::MidiMessage::controllerEvent (1, 1, 127)));
    }

    const auto input = signals::noise (2, 4 * blockSize, 0.7f, 4);
    const auto a = processed (modulated, input);
    const auto b = processed (clean, input);

    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < input.getNumSamples(); ++n)
            ASSERT_EQ (a.getSample (ch, n), b.getSample (ch, n)) << "sample " << n;
}

TEST (BlockProcessing, SilenceKeepsTheGateShutAndTheEnvelopesIdle)
{
    // ENV1 routed to Mix: while it stays idle the output is all dry, so silence stays silence and a
    // tone too quiet to open the gate passes at full level.
    VelafonAudioProcessor p;
    // Mix is 0 and ENV1 drives Mix at amount 1, so the wet share is whatever level the envelope
    // has reached.
    setPlain (p, ParamIDs::mix, 0.0f);
    setPlain (p, ParamIDs::mod1Source, 3.0f);
    setPlain (p, ParamIDs::mod1Dest, 4.0f);
    setPlain (p, ParamIDs::mod1Amount, 1.0f);
    setPlain (p, ParamIDs::mod1Enabled, 1.0f);
    p.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> silence (2, blockSize);
    silence.clear();
    // Silence processed in place must come out as exact zeros.
    process (p, silence);
    EXPECT_EQ (silence.getMagnitude (0, blockSize), 0.0f);

    // At 0.009 this tone stays under the gate, so ENV1 stays idle and the output must equal the
    // input exactly.
    const auto quiet = signals::sine (2, 4 * blockSize, 3000.0, 0.009f, rate);
    const auto out = processed (p, quiet);

    for (int n = 0; n < quiet.getNumSamples(); ++n)
        ASSERT_EQ (out.getSample (0, n), quiet.getSample (0, n));
}

TEST (BlockProcessing, NonFiniteOrOverflowingInputLeavesTheInputGateWorking)
{
    // 3.0e38 is finite, but 24 dB of input gain multiplies it by about 15.85, giving 4.75e38. That
    // is beyond the float maximum of about 3.4e38.
    const float poisons[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0e38f };

    for (const auto poison : poisons)
    {
        SCOPED_TRACE (poison);

        // ENV1 routed to Mix with the wet path filtered away: the dry share shows the envelope.
        VelafonAudioProcessor p;
        // The 20 Hz cutoff on model 1 removes the 10 kHz tone from the wet path. What remains in
        // the output is the dry share that ENV1 sets.
        setPlain (p, ParamIDs::inputGain, 24.0f);
        setPlain (p, ParamIDs::filterModel, 1.0f);
        setPlain (p, ParamIDs::cutoff, 20.0f);
        setPlain (p, ParamIDs::mix, 0.0f);
        setPlain (p, ParamIDs::mod1Source, 3.0f);
        setPlain (p, ParamIDs::mod1Dest, 4.0f);
        setPlain (p, ParamIDs::mod1Amount, 1.0f);
        setPlain (p, ParamIDs::mod1Enabled, 1.0f);
        p.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        // A single bad sample, on channel 0 at sample 10.
        block.setSample (0, 10, poison);
        process (p, block);

        // Long enough silence for the follower to fall back below the gate.
        for (int i = 0; i < 600; ++i)
        {
            block.clear();
            process (p, block);
        }

        // A loud tone must open the gate again: ENV1 settles at its 0.7 sustain, 30 % stays dry.
        const auto tone = signals::sine (2, (int) rate, 10000.0, 0.05f, rate);
        const auto out = processed (p, tone);
        // The last 4800 samples, 0.1 s of the tone: with ENV1 at 0.7 the wet share is filtered
        // away, which leaves about 0.3 of the input.
        EXPECT_NEAR (signals::rms (out, 0, (int) rate - 4800, 4800) / signals::rms (tone, 0, (int) rate - 4800, 4800),
                     0.3, 0.02);
    }
}
