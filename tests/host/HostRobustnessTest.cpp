/*
 * Drives the hosted plug-in through hard but legal conditions and checks that its output stays
 * finite, bounded and quiet when it should. It covers random automation across sample rates and
 * block sizes, the decay to silence after loud noise in each of four filter models, and recovery
 * after a NaN, an infinity or a huge sample. Every case builds its own HostedPlugin, so no state
 * carries between cases.
 */
#include "ExpectedParameters.h"
#include "HostedPlugin.h"
#include "Signals.h"

#include <gtest/gtest.h>

namespace
{
    /** Sets every parameter but the bypass and the gains to a random position, as automation might. */
    void randomiseParameters (HostedPlugin& host, juce::Random& random)
    {
        const auto& table = expected::parameters();

        for (size_t i = 0; i < table.size(); ++i)
        {
            const std::string id = table[i].id;

            // The gains stay at their defaults, which keeps the peak bound in the automation test
            // valid; bypass and uiScale are left alone too.
            if (id == "bypass" || id == "uiScale" || id == "inputGain" || id == "outputGain")
                continue;

            // setValueNotifyingHost takes a 0 to 1 value, so nextFloat reaches each parameter's
            // whole range, choices and switches included.
            host.parameter ((int) i).setValueNotifyingHost (random.nextFloat());
        }
    }

    double peak (const juce::AudioBuffer<float>& buffer)
    {
        // Largest absolute sample over all channels, widened to double for the comparison with the
        // bound.
        double result = 0.0;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            result = std::max (result, (double) buffer.getMagnitude (ch, 0, buffer.getNumSamples()));
        return result;
    }
} // namespace

TEST (HostRobustness, RandomAutomationAtEveryRateAndBlockSizeStaysFiniteAndBounded)
{
    const double rates[] { 44100.0, 48000.0, 96000.0, 192000.0 };
    const int blockSizes[] { 1, 17, 64, 512, 4096, 0 }; // 0: a new random size every block

    for (const auto rate : rates)
    {
        for (const auto size : blockSizes)
        {
            SCOPED_TRACE ("rate " + std::to_string (rate) + " block " + std::to_string (size));
            // Seeding with rate plus block size, e.g. 48000 + 17 = 48017, gives each case its own
            // repeatable sequence.
            juce::Random random ((juce::int64) rate + size);
            // For random sizes the instance is prepared for 1024 samples, the largest block the
            // random lengths below can reach.
            const int maxBlock = size > 0 ? size : 1024;
            HostedPlugin host (rate, maxBlock);

            int processed = 0;
            // A quarter second per case, e.g. 12000 samples at 48 kHz, which at block size 1 means
            // 12000 process calls.
            const int total = (int) (rate * 0.25);

            while (processed < total)
            {
                // nextInt (maxBlock) returns 0 to maxBlock - 1, so lengths run from 1 to maxBlock
                // and never pass the prepared size.
                const int length = size > 0 ? size : 1 + random.nextInt (maxBlock);
                auto block = signals::noise (2, length, 1.0f, random.nextInt64());
                // Parameters change before every block, so each block is processed with a fresh
                // setting.
                randomiseParameters (host, random);

                host.process (block);

                // Wet path clamped to +-10, dry input within +-1, output gain 0 dB.
                ASSERT_TRUE (signals::allFiniteAndNormal (block)) << "after " << processed << " samples";
                // 11 is the 10 of the clamped wet path plus 1 of dry input.
                ASSERT_LE (peak (block), 11.0) << "after " << processed << " samples";
                processed += length;
            }
        }
    }
}

TEST (HostRobustness, SilenceInGivesSilenceOutOnceSettled)
{
    for (int model = 0; model < 4; ++model)
    {
        SCOPED_TRACE (model);
        HostedPlugin host (48000.0, 512);
        // Each model is driven hard, with drive at 24, resonance at 0.5 and filter type 1.
        host.set ("filterModel", (float) model);
        host.set ("drive", 24.0f);
        host.set ("resonance", 0.5f);
        host.set ("filterType", 1.0f);

        // 100 blocks of 512 samples, a little over a second at 48 kHz, of full-scale noise fill
        // the filters' state.
        for (int i = 0; i < 100; ++i)
        {
            auto loud = signals::noise (2, 512, 1.0f, model * 1000 + i);
            host.process (loud);
        }

        juce::AudioBuffer<float> silence (2, 512);
        double lastPeak = 1.0;

        for (int i = 0; i < 400; ++i) // a little over four seconds
        {
            silence.clear();
            host.process (silence);
            // Every silent block is checked for NaN, infinities and denormals, not only the last
            // one.
            ASSERT_TRUE (signals::allFiniteAndNormal (silence));
            lastPeak = peak (silence);
        }

        // Only the last block's peak is judged, after 400 × 512 = 204800 samples.
        EXPECT_LT (lastPeak, 1.0e-6);
    }
}

TEST (HostRobustness, NonFiniteInputIsFollowedByFiniteAudibleOutputWithinOneBlock)
{
    // 3.0e38 is finite but close to the float maximum, so any gain above one overflows it to
    // infinity.
    const float poisons[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3.0e38f };

    for (int model = 0; model < 4; ++model)
    {
        for (const auto poison : poisons)
        {
            SCOPED_TRACE ("model " + std::to_string (model) + " poison " + std::to_string (poison));
            HostedPlugin host (48000.0, 512);
            host.set ("filterModel", (float) model);
            // Input gain is raised and both cutoffs are opened to 20 kHz so the 440 Hz tone passes
            // and the wet path is loud enough for the RMS check.
            host.set ("inputGain", 24.0f);
            host.set ("cutoff", 20000.0f);
            host.set ("ms20LpCutoff", 20000.0f);

            auto tone = signals::sine (2, 512, 440.0, 0.5f, 48000.0);
            // A clean first block sets the filters running normally before the poison arrives.
            host.process (tone);

            auto poisoned = signals::sine (2, 512, 440.0, 0.5f, 48000.0);
            // The poison goes at sample 100 of both channels; the samples before it and the
            // poisoned sample itself are not checked.
            poisoned.setSample (0, 100, poison);
            poisoned.setSample (1, 100, poison);
            host.process (poisoned);

            auto next = signals::sine (2, 512, 440.0, 0.5f, 48000.0);
            host.process (next);

            for (int ch = 0; ch < 2; ++ch)
            {
                // Output must be finite from the very next sample on, within the poisoned block.
                for (int n = 101; n < 512; ++n)
                    ASSERT_TRUE (std::isfinite (poisoned.getSample (ch, n))) << "sample " << n;

                // The wet path carries sound again, not only the dry share.
                EXPECT_GT (signals::rms (next, ch, 0, 512), 0.1);
                EXPECT_TRUE (signals::allFiniteAndNormal (next));
            }
        }
    }
}
