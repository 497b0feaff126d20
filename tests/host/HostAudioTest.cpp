/*
 * Drives the plug-in through a `HostedPlugin` wrapper and checks what it does to test signals:
 * bypass, mix, output gain, each filter model, resonance, and modulation of the mix by velocity,
 * mod wheel, a synced LFO and an input-following envelope. Each test sets parameters by id, calls
 * `settle` so the changes and their smoothing take effect, then runs a signal through
 * `processInBlocks`, which overwrites it with the output. Results are read as RMS ratios, either
 * in dB or as the share of a dry sine left over. `silenceTheWetPath` filters a 10 kHz tone away on
 * the wet side, so whatever remains measures the dry share of the mix.
 */
#include "HostedPlugin.h"
#include "Signals.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    // Indexed by the `filterModel` value 0 to 3 and used only to label failures.
    const char* const modelNames[] { "ARP", "MOOG", "MS-20", "SEM" };

    /** Runs a whole signal through the plug-in in host-sized blocks; MIDI goes with the first block. */
    void processInBlocks (HostedPlugin& host, juce::AudioBuffer<float>& signal, int block = blockSize,
                          const juce::MidiBuffer& midi = {})
    {
        // Allocated once at full block size; the last, shorter chunk is shrunk with
        // `avoidReallocating` set, so its memory is reused. For example, 48000 samples in
        // 512-sample blocks gives 93 full blocks and a last one of 384.
        juce::AudioBuffer<float> chunk (signal.getNumChannels(), block);

        for (int start = 0; start < signal.getNumSamples(); start += block)
        {
            const auto length = std::min (block, signal.getNumSamples() - start);
            chunk.setSize (signal.getNumChannels(), length, false, false, true);

            for (int ch = 0; ch < signal.getNumChannels(); ++ch)
                chunk.copyFrom (ch, 0, signal, ch, start, length);

            // A fresh, empty buffer for each block, so the MIDI reaches the plug-in exactly once,
            // at the start of the signal.
            juce::MidiBuffer events;
            if (start == 0)
                events = midi;

            host.process (chunk, events);

            // The output is written back in place, so after the call the caller's buffer holds the
            // processed signal.
            for (int ch = 0; ch < signal.getNumChannels(); ++ch)
                signal.copyFrom (ch, start, chunk, ch, 0, length);
        }
    }

    /** Lets parameter changes reach the plug-in and its 20 ms smoothing settle. */
    void settle (HostedPlugin& host)
    {
        // 4096 samples is eight 512-sample blocks, about 85 ms at 48 kHz, well beyond the 20 ms
        // smoothing.
        juce::AudioBuffer<float> silence (2, 4096);
        silence.clear();
        processInBlocks (host, silence);
    }

    /** Level in dB of the steady part (second half) of a tone after the plug-in. */
    double toneLevelDb (HostedPlugin& host, double frequency, float amplitude = 0.1f)
    {
        // A one-second tone; only samples 24000 to 47999 are measured. Dividing by amplitude/√2,
        // the RMS of the tone as it went in, turns the level into a gain, so 0 dB means unchanged.
        auto tone = signals::sine (2, (int) rate, frequency, amplitude, rate);
        processInBlocks (host, tone);
        return signals::toDecibels (signals::rms (tone, 0, tone.getNumSamples() / 2, tone.getNumSamples() / 2)
                                    / (amplitude / std::sqrt (2.0)));
    }

    /** A low-pass at the given cutoff; the MS-20 is tuned by its own two cutoffs instead. */
    void setLowPass (HostedPlugin& host, int model, float cutoffHz, float resonance = 0.0f)
    {
        // Both the main cutoff and the MS-20 low-pass cutoff are set, so the same call tunes every
        // model; the MS-20 high-pass goes down to 20 Hz so it removes nothing audible.
        host.set ("filterModel", (float) model);
        host.set ("filterType", 0.0f);
        host.set ("cutoff", cutoffHz);
        host.set ("ms20LpCutoff", cutoffHz);
        host.set ("ms20HpCutoff", 20.0f);
        host.set ("resonance", resonance);
        settle (host);
    }

    // The numeric source and destination codes passed to `routeSlot`.
    constexpr float sourceLfo1 = 1, sourceEnv1 = 3, sourceVelocity = 6, sourceModWheel = 7;
    constexpr float destMix = 4;

    /** Filters a 10 kHz tone away entirely (Moog low-pass at 20 Hz), so only the dry share is heard. */
    void silenceTheWetPath (HostedPlugin& host)
    {
        setLowPass (host, 1, 20.0f);
        host.set ("mix", 0.0f);
    }

    // Measures channel 0 only; 1.0 means the whole input sine at `amplitude` is still present.
    double dryShare (const juce::AudioBuffer<float>& out, int start, int count, float amplitude)
    {
        return signals::rms (out, 0, start, count) / (amplitude / std::sqrt (2.0));
    }
} // namespace

TEST (HostAudio, BypassPassesInputUnchanged)
{
    HostedPlugin host (rate, blockSize);
    host.set ("bypass", 1.0f);
    host.set ("drive", 12.0f);
    settle (host);

    // Bypass must give bit-identical output even with drive set to 12.
    const auto input = signals::noise (2, 4 * blockSize, 0.8f);
    auto output = input;
    processInBlocks (host, output);

    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < input.getNumSamples(); ++n)
            ASSERT_EQ (output.getSample (ch, n), input.getSample (ch, n)) << "channel " << ch << " sample " << n;
}

TEST (HostAudio, MixZeroGivesTheDryInputTimesOutputGain)
{
    HostedPlugin host (rate, blockSize);
    host.set ("mix", 0.0f);
    host.set ("outputGain", -6.0f);
    host.set ("drive", 18.0f);
    host.set ("resonance", 0.9f);
    settle (host);

    // -6 dB gives 10^(-0.3), about 0.501; every sample must equal the input times this, whatever
    // the drive and resonance.
    const auto gain = std::pow (10.0f, -6.0f * 0.05f);
    const auto input = signals::noise (2, 4 * blockSize, 0.8f, 7);
    auto output = input;
    processInBlocks (host, output);

    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < input.getNumSamples(); ++n)
            ASSERT_FLOAT_EQ (output.getSample (ch, n), input.getSample (ch, n) * gain) << "sample " << n;
}

TEST (HostAudio, OutputGainScalesTheWholeOutput)
{
    HostedPlugin unity (rate, blockSize), louder (rate, blockSize);
    louder.set ("outputGain", 6.0f);
    settle (unity);
    settle (louder);

    const auto input = signals::noise (2, 8 * blockSize, 0.5f, 3);
    auto a = input, b = input;
    processInBlocks (unity, a);
    processInBlocks (louder, b);

    // +6 dB gives 10^0.3, about 1.995; it is checked on both channels separately.
    const auto gain = std::pow (10.0, 0.3);
    EXPECT_NEAR (signals::rms (b, 0, 0, b.getNumSamples()) / signals::rms (a, 0, 0, a.getNumSamples()), gain, 1.0e-4);
    EXPECT_NEAR (signals::rms (b, 1, 0, b.getNumSamples()) / signals::rms (a, 1, 0, a.getNumSamples()), gain, 1.0e-4);
}

TEST (HostAudio, LowPassAtLowCutoffPassesLowTonesAndStopsHighOnesForEveryModel)
{
    // Poles of each model's low-pass: two two-pole stages, a four-pole ladder, one saturating
    // one-pole stage, one state-variable section.
    const int poles[] { 4, 4, 1, 2 };

    for (int model = 0; model < 4; ++model)
    {
        SCOPED_TRACE (modelNames[model]);
        HostedPlugin host (rate, blockSize);
        setLowPass (host, model, 300.0f);

        const auto low = toneLevelDb (host, 60.0);
        const auto high = toneLevelDb (host, 6000.0);

        // 6 kHz is twenty times the corner: about 26 dB per pole, checked with some margin.
        EXPECT_GT (low, -6.0);
        // The required drop is 20 dB per pole, capped at 60: the MS-20 needs 20 dB, the SEM 40,
        // and the ARP and Moog 60 rather than 80.
        EXPECT_LT (high, low - std::min (20.0 * poles[model], 60.0));
    }
}

TEST (HostAudio, Ms20IgnoresTheMainCutoffAndSemIgnoresTheFilterType)
{
    struct Case { int model; const char* id; float first, second; };
    // The two instances differ only in the named parameter and get the same seeded noise, so
    // sample-identical output shows that the parameter has no effect on that model.
    const Case cases[] { { 2, "cutoff", 200.0f, 12000.0f }, { 3, "filterType", 0.0f, 2.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        HostedPlugin a (rate, blockSize), b (rate, blockSize);

        for (auto* host : { &a, &b })
            host->set ("filterModel", (float) c.model);

        a.set (c.id, c.first);
        b.set (c.id, c.second);

        auto outA = signals::noise (2, 16 * blockSize, 0.5f, 11);
        auto outB = outA;
        processInBlocks (a, outA);
        processInBlocks (b, outB);

        for (int n = 0; n < outA.getNumSamples(); ++n)
            ASSERT_EQ (outA.getSample (0, n), outB.getSample (0, n)) << "sample " << n;
    }
}

TEST (HostAudio, ResonanceRaisesThePeakOfTheSemAndMoog)
{
    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (modelNames[model]);
        HostedPlugin flat (rate, blockSize), resonant (rate, blockSize);
        setLowPass (flat, model, 1000.0f, 0.0f);
        setLowPass (resonant, model, 1000.0f, 0.8f);

        // With the corner at the test frequency, resonance 0.8 must lift the tone by more than 6
        // dB over the flat filter.
        EXPECT_GT (toneLevelDb (resonant, 1000.0), toneLevelDb (flat, 1000.0) + 6.0);
    }
}

TEST (HostAudio, VelocityAndModWheelRoutedToMixSetTheWetShare)
{
    struct Case { float source; juce::MidiMessage message; double wet; };
    const Case cases[] {
        { sourceVelocity, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64), 64.0 / 127.0 },
        { sourceVelocity, juce::MidiMessage::noteOn (5, 60, (juce::uint8) 127), 1.0 },
        { sourceModWheel, juce::MidiMessage::controllerEvent (1, 1, 64), 64.0 / 127.0 },
        { sourceModWheel, juce::MidiMessage::controllerEvent (3, 1, 32), 32.0 / 127.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message.getDescription().toStdString());
        HostedPlugin host (rate, blockSize);
        silenceTheWetPath (host);
        // Routes velocity or the mod wheel to the mix at depth 1.0, with the base mix at 0 %, so
        // the controller value alone sets the wet share.
        host.routeSlot (2, c.source, destMix, 1.0f);
        settle (host);

        juce::MidiBuffer midi;
        midi.addEvent (c.message, 0);

        auto out = signals::sine (2, 8 * blockSize, 10000.0, 0.5f, rate);
        processInBlocks (host, out, blockSize, midi);

        // Mix = 0 % + wet x 100 %, so the dry share left is 1 - wet.
        EXPECT_NEAR (dryShare (out, 2 * blockSize, 6 * blockSize, 0.5f), 1.0 - c.wet, 0.01);
    }
}

TEST (HostAudio, NewInstanceReportsFullVelocityUntilTheFirstNoteOn)
{
    HostedPlugin host (rate, blockSize);
    silenceTheWetPath (host);
    host.routeSlot (1, sourceVelocity, destMix, 0.5f);
    settle (host);

    auto out = signals::sine (2, 8 * blockSize, 10000.0, 0.5f, rate);
    processInBlocks (host, out);

    // With no note-on, velocity counts as full: a depth of 0.5 sets the mix to 50 %, leaving half
    // the tone dry.
    EXPECT_NEAR (dryShare (out, 2 * blockSize, 6 * blockSize, 0.5f), 0.5, 0.01);
}

TEST (HostAudio, SyncedSquareLfoSwitchesTheMixWithTheTempoPeriod)
{
    struct Case { double bpm; bool hostHasPosition; float division; double periodSeconds; };
    // The period is the division length at the tempo: a quarter note at 120 BPM lasts 0.5 s; below
    // 20 BPM the 20 BPM floor applies; without a position from the host, 120 BPM is used.
    const Case cases[] {
        { 120.0, true,  7.0f, 0.5 },        // 1/4 at 120 BPM
        { 90.0,  true,  8.0f, 4.0 / 3.0 },  // 1/2 at 90 BPM
        { 10.0,  true,  3.0f, 0.75 },       // 1/16 at the 20 BPM floor
        { 60.0,  false, 7.0f, 0.5 },        // no position from the host: 120 BPM
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bpm);
        HostedPlugin host (rate, blockSize);
        host.playHead.bpm = c.bpm;
        host.playHead.hasPosition = c.hostHasPosition;
        silenceTheWetPath (host);
        host.set ("mix", 50.0f);
        host.set ("lfo1Sync", 1.0f);
        host.set ("lfo1SyncDiv", c.division);
        host.set ("lfo1Shape", 3.0f);
        host.routeSlot (1, sourceLfo1, destMix, 1.0f);
        settle (host);

        // Mix swings between 0 % and 100 %: the 10 kHz tone is heard dry, then not at all.
        const int length = (int) (rate * c.periodSeconds * 3.5);
        // 3.5 periods guarantee at least two quiet-to-loud transitions; at 0.5 s this is 84000
        // samples.
        auto out = signals::sine (2, length, 10000.0, 0.5f, rate);
        processInBlocks (host, out);

        std::vector<int> rises;
        // 48-sample windows, 1 ms each; a window counts as loud when more than half the dry tone
        // remains. The spacing between rises may be off by two windows.
        const int window = 48;
        bool loud = dryShare (out, 0, window, 0.5f) > 0.5;

        for (int start = window; start + window <= length; start += window)
        {
            const bool nowLoud = dryShare (out, start, window, 0.5f) > 0.5;
            if (nowLoud && ! loud)
                rises.push_back (start);
            loud = nowLoud;
        }

        ASSERT_GE (rises.size(), 2u);
        for (size_t i = 1; i < rises.size(); ++i)
            EXPECT_NEAR ((rises[i] - rises[i - 1]) / rate, c.periodSeconds, 2.0 * window / rate);
    }
}

TEST (HostAudio, EnvelopesFollowTheInputLevelNotMidiNotes)
{
    HostedPlugin host (rate, blockSize);
    silenceTheWetPath (host);
    host.routeSlot (1, sourceEnv1, destMix, 1.0f);
    settle (host);

    // A quiet input keeps the gate shut whatever notes arrive: all of it stays dry.
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    // A half-second tone at amplitude 0.005, with a full-velocity note sent in its first block.
    auto quiet = signals::sine (2, (int) rate / 2, 10000.0, 0.005f, rate);
    processInBlocks (host, quiet, blockSize, notes);
    EXPECT_NEAR (dryShare (quiet, 0, quiet.getNumSamples(), 0.005f), 1.0, 0.01);

    // A loud input opens it: ENV1 rises through its 10 ms attack and settles at its 0.7 sustain.
    auto loud = signals::sine (2, (int) rate, 10000.0, 0.5f, rate);
    processInBlocks (host, loud);
    // The last 4800 samples, 100 ms, lie in the sustain: ENV1 at 0.7 makes the mix 70 % wet,
    // leaving 0.3 dry.
    EXPECT_NEAR (dryShare (loud, loud.getNumSamples() - 4800, 4800, 0.5f), 0.3, 0.01);
}
