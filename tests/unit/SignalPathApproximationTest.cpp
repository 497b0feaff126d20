#include "ProcessorTestAccess.h"
#include "SetParameter.h"
#include "Signals.h"

#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

// The signal path runs on a fast tanh, and where the processor has fused multiply-add, on code
// compiled for it. These tests hold the whole path's output, on each arithmetic this processor can
// run, to the reference arithmetic: within 1e-5 at a -20 dBFS signal, within 1e-4 where the filter self-oscillates, and
// where the reference itself is chaotic, as close as the reference is to itself on a one-ulp
// nudged input.

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int seconds = 3;

    // Where the reference is chaotic: how far the fast path may stray, as a multiple of the RMS
    // difference between the reference and the reference on a one-ulp nudged input, and how much
    // its level may differ (the nudged reference's own level moves by up to 7 %).
    constexpr double chaosSpreadFactor = 1.5;
    constexpr double chaosLevelTolerance = 0.15;

    struct Case
    {
        const char* what;
        int model, type;
        float resonance, driveDb;
        float bound;
        int ms20Mode = 0, ms20Character = 0;
        bool moogCompensate = false;
        bool chaotic = false;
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

    /** The input with every sample moved by one ulp away from zero. */
    juce::AudioBuffer<float> nudged (const juce::AudioBuffer<float>& input)
    {
        juce::AudioBuffer<float> out (input);

        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int n = 0; n < out.getNumSamples(); ++n)
            {
                const auto x = out.getSample (ch, n);
                out.setSample (ch, n, std::nextafter (x, x < 0.0f ? -1.0f : 1.0f));
            }

        return out;
    }

    /** The whole output of a processor set up for a case, over the given input. */
    using Arithmetic = VelafonAudioProcessor::Arithmetic;

    juce::AudioBuffer<float> render (const Case& c, const juce::AudioBuffer<float>& input, Arithmetic arithmetic)
    {
        VelafonAudioProcessor p;
        ProcessorTestAccess::useArithmetic (p, arithmetic);

        setUp (p, c);
        p.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> out (input);
        juce::MidiBuffer midi;

        for (int start = 0; start < out.getNumSamples(); start += blockSize)
        {
            const auto length = std::min (blockSize, out.getNumSamples() - start);
            juce::AudioBuffer<float> piece (out.getArrayOfWritePointers(), 2, start, length);
            p.processBlock (piece, midi);
        }

        return out;
    }

    struct Difference
    {
        float worst = 0.0f;     // largest absolute difference of a sample
        double rms = 0.0;       // root mean square of the difference over both channels
    };

    Difference difference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        Difference d;
        double sum = 0.0;

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < a.getNumSamples(); ++n)
            {
                const auto e = std::abs (a.getSample (ch, n) - b.getSample (ch, n));
                d.worst = std::max (d.worst, e);
                sum += (double) e * e;
            }

        d.rms = std::sqrt (sum / (2.0 * a.getNumSamples()));
        return d;
    }

    /** Level of both channels and of their first difference, which weighs the upper spectrum. */
    struct Level
    {
        double rms = 0.0, slopeRms = 0.0;
    };

    Level levelOf (const juce::AudioBuffer<float>& b)
    {
        double sum = 0.0, slopeSum = 0.0;

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 1; n < b.getNumSamples(); ++n)
            {
                const double x = b.getSample (ch, n), slope = x - b.getSample (ch, n - 1);
                sum += x * x;
                slopeSum += slope * slope;
            }

        const auto count = 2.0 * (b.getNumSamples() - 1);
        return { std::sqrt (sum / count), std::sqrt (slopeSum / count) };
    }

    double relativeChange (double a, double b) { return std::abs (a - b) / std::max (b, 1.0e-12); }

    const char* const models[] { "ARP", "MOOG", "MS-20", "SEM" };
    const char* const types[] { "LP", "BP", "HP" };

    void expectNearReference (const Case& c, Arithmetic kind, const juce::AudioBuffer<float>& fast,
                              const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& nudgedReference)
    {
        const auto deviation = difference (fast, reference);
        const auto* kindName = kind == Arithmetic::fused ? "fused" : "plain";
        const auto label = std::string (models[c.model]) + " " + types[c.type] + ", " + c.what + ", " + kindName;

        if (! c.chaotic)
        {
            std::printf ("%-6s %-3s %-40s %-5s worst %.3g\n", models[c.model], types[c.type], c.what, kindName, (double) deviation.worst);
            EXPECT_LE (deviation.worst, c.bound) << label;
            return;
        }

        const auto spread = difference (nudgedReference, reference);
        const auto fastLevel = levelOf (fast), referenceLevel = levelOf (reference), nudgedLevel = levelOf (nudgedReference);

        std::printf ("%-6s %-3s %-40s %-5s chaotic: nudged reference worst %.3g rms %.3g, fast worst %.3g rms %.3g, "
                     "level %+.2f %% (nudged %+.2f %%), slope level %+.2f %% (nudged %+.2f %%)\n",
                     models[c.model], types[c.type], c.what, kindName, (double) spread.worst, spread.rms,
                     (double) deviation.worst, deviation.rms,
                     100.0 * (fastLevel.rms / referenceLevel.rms - 1.0), 100.0 * (nudgedLevel.rms / referenceLevel.rms - 1.0),
                     100.0 * (fastLevel.slopeRms / referenceLevel.slopeRms - 1.0),
                     100.0 * (nudgedLevel.slopeRms / referenceLevel.slopeRms - 1.0));

        EXPECT_GT (spread.worst, c.bound) << label << ": the reference is not chaotic here";
        EXPECT_LE (deviation.rms, chaosSpreadFactor * spread.rms) << label;
        EXPECT_LE (relativeChange (fastLevel.rms, referenceLevel.rms), chaosLevelTolerance) << label;
        EXPECT_LE (relativeChange (fastLevel.slopeRms, referenceLevel.slopeRms), chaosLevelTolerance) << label;
        EXPECT_TRUE (signals::allFiniteAndNormal (fast)) << label;
    }
} // namespace

// Where the reference itself is chaotic, nudging its input by a single ulp already moves its output
// by whole units within the run: no other arithmetic can stay near it sample by sample. There the
// fast path must stay as close to the reference as that nudged reference does, and match its level
// and brightness; everywhere else the per-sample bound holds.
TEST (SignalPathApproximation, EveryModelAndTypeStaysWithinTheBoundOfTheReferenceArithmetic)
{
    std::vector<Case> cases;

    for (int model = 0; model < 4; ++model)
    {
        // The ARP is chaotic at full drive and when it self-oscillates, in every response type.
        const auto arp = model == 0;

        for (int type = 0; type < 3; ++type)
        {
            cases.push_back ({ "resonance 0.7, drive 6 dB", model, type, 0.7f, 6.0f, 1.0e-5f });
            cases.push_back ({ "no drive", model, type, 0.7f, 0.0f, 1.0e-5f });
            cases.push_back ({ "full drive", model, type, 0.7f, 24.0f, 1.0e-5f, 0, 0, false, arp });
            cases.push_back ({ "resonance 1, self-oscillating", model, type, 1.0f, 6.0f, 1.0e-4f, 0, 0, false, arp });
        }
    }

    cases.push_back ({ "MS-20 Split, Later", 2, 0, 0.7f, 6.0f, 1.0e-5f, 1, 1 });
    cases.push_back ({ "MS-20 Split, Later, self-oscillating", 2, 0, 1.0f, 24.0f, 1.0e-4f, 1, 1 });
    cases.push_back ({ "Moog compensated", 1, 0, 0.7f, 6.0f, 1.0e-5f, 0, 0, true });

    // -20 dBFS: noise whose peak is 0.1, the same on every path.
    const auto input = signals::noise (2, seconds * (int) rate, 0.1f, 17);
    const auto nudgedInput = nudged (input);

    // The plain fast arithmetic, and the fused one where this processor can run it.
    std::vector<Arithmetic> fastKinds { Arithmetic::plain };

    if (VelafonAudioProcessor::canFuse())
        fastKinds.push_back (Arithmetic::fused);

    for (const auto& c : cases)
    {
        const auto reference = render (c, input, Arithmetic::reference);
        const auto nudgedReference = c.chaotic ? render (c, nudgedInput, Arithmetic::reference) : juce::AudioBuffer<float>();

        for (const auto kind : fastKinds)
            expectNearReference (c, kind, render (c, input, kind), reference, nudgedReference);
    }
}
