#include "ProcessorTestAccess.h"
#include "SetParameter.h"
#include "Signals.h"

#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

#include <cstdio>

// The signal path runs on a fast tanh. These tests hold the whole path's output to the reference
// arithmetic: within 1e-5 at a -20 dBFS signal, within 1e-4 where the filter self-oscillates.

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int seconds = 3;

    struct Case
    {
        const char* what;
        int model, type;
        float resonance, driveDb;
        float bound;
        int ms20Mode = 0, ms20Character = 0;
        bool moogCompensate = false;
    };

    void setUp (VelafonAudioProcessor& p, const Case& c)
    {
        setPlain (p, ParamIDs::filterModel, (float) c.model);
        setPlain (p, ParamIDs::filterType, (float) c.type);
        setPlain (p, ParamIDs::resonance, c.resonance);
        setPlain (p, ParamIDs::drive, c.driveDb);
        setPlain (p, ParamIDs::ms20ResMode, (float) c.ms20Mode);
        setPlain (p, ParamIDs::ms20Character, (float) c.ms20Character);
        setPlain (p, ParamIDs::moogCompensate, c.moogCompensate ? 1.0f : 0.0f);
        setPlain (p, ParamIDs::arpColor, 0.5f);
        setPlain (p, ParamIDs::semModeMorph, 0.5f * (float) c.type);
        setPlain (p, ParamIDs::semBpLevel, 0.3f);

        // LFO1 sweeps the cutoff (and the MS-20's low-pass cutoff), the follower moves the mix.
        setPlain (p, ParamIDs::mod1Source, 1.0f);
        setPlain (p, ParamIDs::mod1Dest, 1.0f);
        setPlain (p, ParamIDs::mod1Amount, 0.5f);
        setPlain (p, ParamIDs::mod1Enabled, 1.0f);
        setPlain (p, ParamIDs::mod2Source, 1.0f);
        setPlain (p, ParamIDs::mod2Dest, 7.0f);
        setPlain (p, ParamIDs::mod2Amount, 0.2f);
        setPlain (p, ParamIDs::mod2Enabled, 1.0f);
        setPlain (p, ParamIDs::mod3Source, 5.0f);
        setPlain (p, ParamIDs::mod3Dest, 4.0f);
        setPlain (p, ParamIDs::mod3Amount, -0.5f);
        setPlain (p, ParamIDs::mod3Enabled, 1.0f);
    }

    /** Largest absolute difference between the fast and the reference path over a few seconds. */
    float worstDeviation (const Case& c)
    {
        VelafonAudioProcessor fast, reference;
        ProcessorTestAccess::useReferenceArithmetic (reference);

        for (auto* p : { &fast, &reference })
        {
            setUp (*p, c);
            p->prepareToPlay (rate, blockSize);
        }

        // -20 dBFS: noise whose peak is 0.1, the same on both.
        const auto input = signals::noise (2, seconds * (int) rate, 0.1f, 17);
        float worst = 0.0f;

        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            const auto length = std::min (blockSize, input.getNumSamples() - start);
            juce::AudioBuffer<float> a (2, length), b (2, length);
            juce::MidiBuffer midi;

            for (int ch = 0; ch < 2; ++ch)
            {
                a.copyFrom (ch, 0, input, ch, start, length);
                b.copyFrom (ch, 0, input, ch, start, length);
            }

            fast.processBlock (a, midi);
            reference.processBlock (b, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < length; ++n)
                    worst = std::max (worst, std::abs (a.getSample (ch, n) - b.getSample (ch, n)));
        }

        return worst;
    }
} // namespace

TEST (SignalPathApproximation, EveryModelAndTypeStaysWithinTheBoundOfTheReferenceArithmetic)
{
    const char* models[] { "ARP", "MOOG", "MS-20", "SEM" };
    const char* types[] { "LP", "BP", "HP" };
    std::vector<Case> cases;

    for (int model = 0; model < 4; ++model)
    {
        for (int type = 0; type < 3; ++type)
        {
            cases.push_back ({ "resonance 0.7, drive 6 dB", model, type, 0.7f, 6.0f, 1.0e-5f });
            cases.push_back ({ "no drive", model, type, 0.7f, 0.0f, 1.0e-5f });
            cases.push_back ({ "full drive", model, type, 0.7f, 24.0f, 1.0e-5f });
            cases.push_back ({ "resonance 1, self-oscillating", model, type, 1.0f, 6.0f, 1.0e-4f });
        }
    }

    cases.push_back ({ "MS-20 Split, Later", 2, 0, 0.7f, 6.0f, 1.0e-5f, 1, 1 });
    cases.push_back ({ "MS-20 Split, Later, self-oscillating", 2, 0, 1.0f, 24.0f, 1.0e-4f, 1, 1 });
    cases.push_back ({ "Moog compensated", 1, 0, 0.7f, 6.0f, 1.0e-5f, 0, 0, true });

    for (const auto& c : cases)
    {
        const auto worst = worstDeviation (c);
        std::printf ("%-6s %-3s %-40s worst %.3g\n", models[c.model], types[c.type], c.what, (double) worst);
        EXPECT_LE (worst, c.bound) << models[c.model] << " " << types[c.type] << ", " << c.what;
    }
}
