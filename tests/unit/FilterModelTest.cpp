/*
 * Tests the behaviour shared by the four filter models and by the FilterChannel that holds them.
 * Reset and prepare must clear state while keeping or setting the rate, and an unprepared model
 * must run at 44100 Hz. Each model must react only to its own settings, cutoffs and MS-20
 * coefficients must be clamped at fixed limits, and extreme settings must stay finite. Most checks
 * compare whole output vectors with EXPECT_EQ, so runs that should match must match bit for bit,
 * and each is paired with a nearby case that must differ. runFresh builds and prepares a new model
 * for every run, so no state carries between compared runs.
 */
#include "FilterTesting.h"

#include "engine/FilterChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

using namespace filtertest;

namespace
{
    // Settings that make every field matter: resonance and drive on, no setting at a limit.
    FilterParams busyParams (int filterType)
    {
        // moogCompensate, ms20ResMode, ms20Character and spread keep their FilterParams defaults
        // here; tests that need them change them on top of this.
        FilterParams p;
        p.arpColor = 0.3f;
        p.ms20HpHz = 300.0f;
        p.ms20LpHz = 3000.0f;
        p.semMorph = 0.2f;
        p.semBpLevel = 0.3f;
        p.driveNorm = 0.2f;
        p.filterType = filterType;
        return p;
    }

    std::vector<float> runFresh (FilterModelType model, double sampleRate, const std::vector<float>& input,
                                 float cutoffHz, float resonance, const FilterParams& params)
    {
        // A new model prepared with block size 512 for every call; this is the reference that the
        // reset and prepare tests must match exactly.
        auto m = makeModel (model);
        m->prepare (sampleRate, 512);
        return run (*m, input, cutoffHz, resonance, params);
    }
} // namespace

TEST (FilterModelTest, ResetClearsTheStateAndKeepsTheRate)
{
    const auto signal = noise (3000, 0.8f);
    const std::vector<float> silence (500, 0.0f);

    for (auto model : allModels)
    {
        for (int type = 0; type < 3; ++type)
        {
            SCOPED_TRACE (std::string (modelName (model)) + " type " + std::to_string (type));
            const auto params = busyParams (type);

            auto m = makeModel (model);
            m->prepare (96000.0, 512);
            // A loud run first leaves state in the model, so the checks below show whether reset
            // clears it.
            run (*m, signal, 2500.0f, 0.9f, params);
            m->reset();

            // Silence in must give exact zeros out, which any state left after reset would break
            // at resonance 0.9.
            EXPECT_EQ (run (*m, silence, 2500.0f, 0.9f, params), silence);

            m->reset();
            // Comparing with a fresh model prepared at 96000 Hz also shows that reset keeps the
            // rate, since a different rate changes the tuning and the output.
            EXPECT_EQ (run (*m, signal, 2500.0f, 0.9f, params),
                       runFresh (model, 96000.0, signal, 2500.0f, 0.9f, params));
        }
    }
}

TEST (FilterModelTest, PrepareIgnoresTheBlockSizeAndClearsTheState)
{
    const auto signal = noise (3000, 0.8f);
    const auto params = busyParams (0);

    for (auto model : allModels)
    {
        SCOPED_TRACE (modelName (model));
        // The reference uses block size 512, so a different result for any block size below would
        // show that prepare reads it.
        const auto expected = runFresh (model, 88200.0, signal, 3000.0f, 0.7f, params);

        for (int blockSize : { 0, 1, 33, 8192 })
        {
            auto m = makeModel (model);
            // Starting at another rate with state left from a run means the second prepare must
            // both change the rate and clear the state to match the reference.
            m->prepare (48000.0, 64);
            run (*m, signal, 3000.0f, 0.7f, params);

            m->prepare (88200.0, blockSize);
            EXPECT_EQ (run (*m, signal, 3000.0f, 0.7f, params), expected) << "block size " << blockSize;
        }
    }
}

TEST (FilterModelTest, AnUnpreparedModelRunsAt44100Hz)
{
    const auto signal = noise (3000, 0.8f);
    const auto params = busyParams (0);

    for (auto model : allModels)
    {
        SCOPED_TRACE (modelName (model));
        auto unprepared = makeModel (model);
        // No prepare call at all, so the model must already hold a usable rate.
        const auto out = run (*unprepared, signal, 3000.0f, 0.5f, params);

        EXPECT_EQ (out, runFresh (model, 44100.0, signal, 3000.0f, 0.5f, params));
        // The 48000 Hz check keeps the first check meaningful: it fails if the output did not
        // depend on the rate.
        EXPECT_NE (out, runFresh (model, 48000.0, signal, 3000.0f, 0.5f, params));
    }
}

TEST (FilterModelTest, EachModelReadsOnlyItsOwnSettings)
{
    struct Setting
    {
        const char* name;
        std::function<void (FilterParams&, float& cutoffHz, float& resonance)> change;
        // readBy[i] is compared with allModels[i] below, so its order must follow allModels.
        std::array<bool, 4> readBy;     // ARP, Moog, MS-20, SEM
    };

    // The MS-20 does not read cutoffHz because it tunes from ms20HpHz and ms20LpHz. SEM reads
    // neither drive nor filterType, and only SEM reads spread.
    const Setting settings[] {
        { "cutoffHz",       [] (FilterParams&, float& c, float&)   { c *= 2.0f; },             { true,  true,  false, true  } },
        { "resonance",      [] (FilterParams&, float&, float& r)   { r = 0.3f; },              { true,  true,  true,  true  } },
        { "arpColor",       [] (FilterParams& p, float&, float&)   { p.arpColor = -0.5f; },    { true,  false, false, false } },
        { "moogCompensate", [] (FilterParams& p, float&, float&)   { p.moogCompensate = true; }, { false, true,  false, false } },
        { "ms20HpHz",       [] (FilterParams& p, float&, float&)   { p.ms20HpHz = 900.0f; },   { false, false, true,  false } },
        { "ms20LpHz",       [] (FilterParams& p, float&, float&)   { p.ms20LpHz = 1200.0f; },  { false, false, true,  false } },
        { "ms20ResMode",    [] (FilterParams& p, float&, float&)   { p.ms20ResMode = 1; },     { false, false, true,  false } },
        { "ms20Character",  [] (FilterParams& p, float&, float&)   { p.ms20Character = 1; },   { false, false, true,  false } },
        { "semMorph",       [] (FilterParams& p, float&, float&)   { p.semMorph = 0.8f; },     { false, false, false, true  } },
        { "semBpLevel",     [] (FilterParams& p, float&, float&)   { p.semBpLevel = 0.9f; },   { false, false, false, true  } },
        { "driveNorm",      [] (FilterParams& p, float&, float&)   { p.driveNorm = 0.9f; },    { true,  true,  true,  false } },
        { "filterType",     [] (FilterParams& p, float&, float&)   { p.filterType = (p.filterType + 1) % 3; }, { true, true, true, false } },
        { "spread",         [] (FilterParams& p, float&, float&)   { p.spread = 1.015f; },     { false, false, false, true  } },
    };

    const auto signal = noise (4000, 0.5f);

    for (const auto& setting : settings)
    {
        for (size_t i = 0; i < 4; ++i)
        {
            const auto model = allModels[i];
            SCOPED_TRACE (std::string (modelName (model)) + ", " + setting.name);

            // Some settings only show in some responses (the ARP colour in its low-pass, the
            // MS-20 high-pass cutoff outside its low-pass), so every response type is tried.
            bool changedAny = false;

            for (int type = 0; type < 3; ++type)
            {
                auto params = busyParams (type);
                auto cutoff = 1500.0f, resonance = 0.6f;
                // Both runs start from fresh models at 96000 Hz, so any difference comes from the
                // one changed setting.
                const auto before = runFresh (model, 96000.0, signal, cutoff, resonance, params);

                // filterType is cycled as (t + 1) % 3, so across the type loop each type is
                // compared with the next one.
                setting.change (params, cutoff, resonance);
                const auto after = runFresh (model, 96000.0, signal, cutoff, resonance, params);

                if (after != before)
                    changedAny = true;
            }

            // A model passes when it reacts under at least one response type for exactly the
            // settings it reads, and under none for the others.
            EXPECT_EQ (changedAny, setting.readBy[i]);
        }
    }
}

TEST (FilterModelTest, CutoffIsLimitedTo20HzAndTo49PercentOfTheRate)
{
    const auto signal = noise (2000, 0.5f);

    struct Case
    {
        FilterModelType model;
        double sampleRate;
        float resonance;
        float cutoffHz, sameAsHz;   // these two tunings give identical output
        float insideHz;             // and this one, just inside the limit, does not
    };

    // The limits are 20 Hz and 0.49 x 88200 = 43218 Hz. 5 Hz and -300 Hz land on 20 Hz, and 50000
    // Hz and 1e9 Hz land on 43218 Hz. The MS-20 has no row because it does not read cutoffHz.
    const Case cases[] {
        { FilterModelType::ARP,  96000.0, 0.5f, 5.0f,     20.0f,    21.0f },
        { FilterModelType::ARP,  96000.0, 0.5f, -300.0f,  20.0f,    21.0f },
        { FilterModelType::ARP,  88200.0, 0.5f, 50000.0f, 43218.0f, 43000.0f },
        { FilterModelType::ARP,  88200.0, 0.5f, 1.0e9f,   43218.0f, 43000.0f },
        { FilterModelType::Moog, 96000.0, 0.0f, 5.0f,     20.0f,    21.0f },
        { FilterModelType::Moog, 88200.0, 0.0f, 50000.0f, 43218.0f, 43000.0f },
        // Full resonance pulls the tuning up 9 %, but never past the limit (39700 x 1.09 > 43218).
        { FilterModelType::Moog, 88200.0, 1.0f, 50000.0f, 43218.0f, 39000.0f },
        { FilterModelType::Moog, 88200.0, 1.0f, 39700.0f, 43218.0f, 39000.0f },
        { FilterModelType::SEM,  96000.0, 0.5f, 5.0f,     20.0f,    21.0f },
        { FilterModelType::SEM,  88200.0, 0.5f, 50000.0f, 43218.0f, 43000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (modelName (c.model)) + " at " + std::to_string (c.cutoffHz) + " Hz");
        // At resonance 0 the Moog's k is 0, so its tuning factor (k / 4.3) x 0.09 + 1 is exactly 1
        // and only the clamp acts.
        const FilterParams params;
        const auto limited = runFresh (c.model, c.sampleRate, signal, c.cutoffHz, c.resonance, params);

        EXPECT_EQ (limited, runFresh (c.model, c.sampleRate, signal, c.sameAsHz, c.resonance, params));
        // For the Moog at resonance 1 the inside case is 39000 x 1.09 = 42510 Hz, just under
        // 43218, so it must differ from the clamped run.
        EXPECT_NE (limited, runFresh (c.model, c.sampleRate, signal, c.insideHz, c.resonance, params));
    }
}

TEST (FilterModelTest, MS20CoefficientsStopAt20HzAndAt099)
{
    const auto signal = noise (2000, 0.5f);

    // Band-pass output is used so that both the high-pass and low-pass coefficients reach it. The
    // 1000 Hz cutoff is passed, but the MS-20 tunes only from ms20HpHz and ms20LpHz.
    const auto output = [&signal] (double sampleRate, float hpHz, float lpHz)
    {
        FilterParams p;
        p.filterType = static_cast<int> (FilterType::BP);
        p.ms20HpHz = hpHz;
        p.ms20LpHz = lpHz;
        return runFresh (FilterModelType::MS20, sampleRate, signal, 1000.0f, 0.4f, p);
    };

    // 10 Hz is raised to the 20 Hz floor, so it matches 20 Hz exactly, while 21 Hz differs.
    EXPECT_EQ (output (44100.0, 10.0f, 5000.0f), output (44100.0, 20.0f, 5000.0f));
    EXPECT_NE (output (44100.0, 21.0f, 5000.0f), output (44100.0, 20.0f, 5000.0f));

    // tan (pi f / 44100) passes 0.99 at about 10955 Hz; above that the low-pass coefficient stays 0.99.
    EXPECT_EQ (output (44100.0, 200.0f, 11000.0f), output (44100.0, 200.0f, 20000.0f));
    EXPECT_NE (output (44100.0, 200.0f, 10900.0f), output (44100.0, 200.0f, 20000.0f));
    // The high-pass coefficient has the same 0.99 cap: 1e9 Hz is first limited to 0.49 x 44100 =
    // 21609 Hz, whose tangent (about 31.8) is far above 0.99. At 88200 Hz, 20000 Hz gives tan of
    // about 0.86, below the cap.
    EXPECT_EQ (output (44100.0, 11000.0f, 1000.0f), output (44100.0, 1.0e9f, 1000.0f));

    // At 88200 Hz the same cutoff is well inside the range.
    EXPECT_NE (output (88200.0, 200.0f, 20000.0f), output (88200.0, 200.0f, 30000.0f));
}

TEST (FilterModelTest, SemSpreadScalesTheCutoff)
{
    const auto signal = noise (2000, 0.5f);

    const auto output = [&signal] (float cutoffHz, float spread)
    {
        FilterParams p;
        p.spread = spread;
        return runFresh (FilterModelType::SEM, 96000.0, signal, cutoffHz, 0.5f, p);
    };

    // Spread multiplies the cutoff, so 1000 Hz at 0.985 must give exactly the output of 985 Hz at
    // spread 1.
    EXPECT_EQ (output (1000.0f, 0.985f), output (985.0f, 1.0f));
    EXPECT_EQ (output (1000.0f, 1.015f), output (1015.0f, 1.0f));
    // 20 x 0.985 = 19.7 Hz is raised to the 20 Hz floor, which shows that spread is applied before
    // the lower limit.
    EXPECT_EQ (output (20.0f, 0.985f), output (20.0f, 1.0f));
    // Confirms that spread is not ignored at an ordinary cutoff.
    EXPECT_NE (output (1000.0f, 0.985f), output (1000.0f, 1.0f));
}

TEST (FilterModelTest, ExtremeSettingsStayFiniteAndBounded)
{
    // Every state passes through a saturator, so even the harshest settings give a bounded limit
    // cycle; the ARP's integrators step by up to tan (0.49 pi), about 32, near the rate limit.
    // A runaway recursion passes any fixed ceiling within a few thousand samples.
    constexpr float amplitude = 10.0f;
    // 100 x (1 + 10) = 1100.
    constexpr float ceiling = 100.0f * (1.0f + amplitude);

    auto signal = noise (6000, 0.5f * amplitude);

    // Adds a sine at 0.01 rad per sample, about 153 Hz at 96000 Hz, so the input has a large
    // low-frequency swing on top of broadband noise.
    for (size_t n = 0; n < signal.size(); ++n)
        signal[n] += 0.5f * amplitude * std::sin (0.01f * (float) n);

    // The cutoffs cover values below the 20 Hz floor (-1, 0 and 5), the floor itself, ordinary
    // values, exactly 0.49 x 96000 = 47040 Hz, and far above it.
    const float cutoffs[] { -1.0f, 0.0f, 5.0f, 20.0f, 1000.0f, 20000.0f, 47040.0f, 1.0e9f };

    for (auto model : allModels)
    {
        for (auto cutoff : cutoffs)
        {
            for (auto resonance : { 0.0f, 1.0f })
            {
                for (auto drive : { 0.0f, 1.0f })
                {
                    for (int type = 0; type < 3; ++type)
                    {
                        for (bool alternate : { false, true })
                        {
                            // alternate flips every setting between two extremes, so both ends of
                            // each range meet every cutoff, resonance, drive and type. That makes
                            // 768 runs over the four models.
                            FilterParams p;
                            p.arpColor = alternate ? 1.0f : -1.0f;
                            p.moogCompensate = alternate;
                            // The MS-20 high-pass follows the swept cutoff, and its low-pass
                            // either follows it too or sits at 20000 Hz.
                            p.ms20HpHz = cutoff;
                            p.ms20LpHz = alternate ? cutoff : 20000.0f;
                            p.ms20ResMode = alternate ? 1 : 0;
                            p.ms20Character = alternate ? 1 : 0;
                            p.semMorph = alternate ? 1.0f : 0.0f;
                            p.semBpLevel = alternate ? 1.0f : 0.0f;
                            p.spread = alternate ? 1.015f : 0.985f;
                            p.driveNorm = drive;
                            p.filterType = type;

                            const auto out = runFresh (model, 96000.0, signal, cutoff, resonance, p);
                            bool allFinite = true;
                            float peak = 0.0f;

                            for (auto y : out)
                            {
                                // isfinite catches NaN, which std::max would skip because any
                                // comparison with NaN is false.
                                allFinite = allFinite && std::isfinite (y);
                                peak = std::max (peak, std::abs (y));
                            }

                            EXPECT_TRUE (allFinite && peak <= ceiling)
                                << modelName (model) << " cutoff " << cutoff << " resonance " << resonance
                                << " drive " << drive << " type " << type << " alternate " << alternate
                                << " peak " << peak;
                        }
                    }
                }
            }
        }
    }
}

TEST (FilterModelTest, MS20LaterLimitsOnlyTheLowPassAndBandPassOutputs)
{
    // Noise at amplitude 20 pushes every output far beyond 1.5 unless something limits it.
    const auto loud = noise (6000, 20.0f);

    const auto peakOf = [&loud] (int character, int type)
    {
        FilterParams p;
        p.ms20Character = character;
        p.filterType = type;
        p.ms20HpHz = 100.0f;
        p.ms20LpHz = 20000.0f;
        const auto out = runFresh (FilterModelType::MS20, 96000.0, loud, 1000.0f, 0.0f, p);
        // Returns the largest magnitude in the output, comparing by absolute value so that
        // negative peaks count.
        return std::abs (*std::max_element (out.begin(), out.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    };

    // With character 1 the type 0 and type 1 outputs peak at 1.5. Its type 2 output and the
    // character 0 outputs of types 0 and 1 all exceed 1.5.
    EXPECT_FLOAT_EQ (peakOf (1, 0), 1.5f);
    EXPECT_FLOAT_EQ (peakOf (1, 1), 1.5f);
    EXPECT_GT (peakOf (1, 2), 1.5f);
    EXPECT_GT (peakOf (0, 0), 1.5f);
    EXPECT_GT (peakOf (0, 1), 1.5f);
}

TEST (FilterModelTest, SettingsThatScaleWithResonanceOrColourVanishAtZero)
{
    struct Case
    {
        const char* label;
        FilterModelType model;
        float resonance;
        std::function<void (FilterParams&)> a, b;   // two settings that must give the same output
    };

    // At resonance 0 the Moog compensation weight 0.5 x resonance is zero, and both MS-20 feedback
    // paths scale with resonance. So each pair must match exactly under every response type.
    const Case cases[] {
        { "Moog compensation at resonance 0", FilterModelType::Moog, 0.0f,
          [] (FilterParams& p) { p.moogCompensate = false; }, [] (FilterParams& p) { p.moogCompensate = true; } },
        { "MS-20 Shared and Split at resonance 0", FilterModelType::MS20, 0.0f,
          [] (FilterParams& p) { p.ms20ResMode = 0; }, [] (FilterParams& p) { p.ms20ResMode = 1; } },
        { "MS-20 Later's feedback at resonance 0", FilterModelType::MS20, 0.0f,
          [] (FilterParams& p) { p.ms20ResMode = 0; p.ms20Character = 1; }, [] (FilterParams& p) { p.ms20ResMode = 1; p.ms20Character = 1; } },
    };

    const auto signal = noise (3000, 0.8f);

    for (const auto& c : cases)
    {
        for (int type = 0; type < 3; ++type)
        {
            // busyParams turns on drive, morph and the MS-20 cutoffs, so each match must hold with
            // those active, not only at the defaults.
            auto pa = busyParams (type), pb = busyParams (type);
            c.a (pa);
            c.b (pb);

            EXPECT_EQ (runFresh (c.model, 96000.0, signal, 2000.0f, c.resonance, pa),
                       runFresh (c.model, 96000.0, signal, 2000.0f, c.resonance, pb)) << c.label << ", type " << type;
        }
    }

    // Colour 0 returns the low-pass state itself, while the tilt keeps tracking it.
    FilterParams plain;
    // FilterParams are left at their defaults; the ASSERT stops at the first sample whose output
    // differs from s4.
    ARPFilter arp;
    arp.prepare (96000.0, 512);

    for (auto x : signal)
        ASSERT_EQ (arp.process (x, 2000.0f, 0.5f, plain), arp.s4);

    EXPECT_NE (arp.tilt, 0.0f);
}

TEST (FilterModelTest, ArpBandPassAndHighPassLeaveTheLowPassStageAlone)
{
    const auto signal = noise (2000, 0.7f);
    FilterParams p;
    p.arpColor = 0.5f;

    ARPFilter arp;
    arp.prepare (96000.0, 512);
    // A first run in the default type leaves state in the low-pass stage and its tilt copy. The
    // ASSERT keeps the later equalities from passing on an all-zero state.
    run (arp, signal, 2000.0f, 0.5f, p);

    const auto s3 = arp.s3, s4 = arp.s4, tilt = arp.tilt;
    ASSERT_NE (s4, 0.0f);

    for (int type : { 1, 2 })
    {
        p.filterType = type;
        // The same signal through the band-pass type and then the high-pass type must leave s3, s4
        // and tilt bit-identical. So those outputs must not step the low-pass stage or the tilt.
        run (arp, signal, 2000.0f, 0.5f, p);

        EXPECT_EQ (arp.s3, s3);
        EXPECT_EQ (arp.s4, s4);
        EXPECT_EQ (arp.tilt, tilt);
    }
}

TEST (FilterChannelTest, StartsAt44100HzWithClearedStateAndPassThroughDecimation)
{
    FilterChannel channel;

    for (int index = 0; index < 4; ++index)
    {
        auto& model = channel.modelFor (index);
        // Zero input at resonance 1 would excite any state left in a model, so exact zeros out
        // show that each model starts cleared. modelFor reaches all four models through indices 0
        // to 3.
        EXPECT_EQ (run (model, std::vector<float> (64, 0.0f), 1000.0f, 1.0f, FilterParams()), std::vector<float> (64, 0.0f));
    }

    EXPECT_EQ (channel.arpFilter.sampleRate, 44100.0);
    EXPECT_EQ (channel.moogFilter.sampleRate, 44100.0);
    EXPECT_EQ (channel.ms20Filter.sampleRate, 44100.0);
    EXPECT_EQ (channel.semFilter.sampleRate, 44100.0);
    // lastOut, dcX1, dcY1 and prevIn belong to the channel rather than to a model, and must also
    // start at zero.
    EXPECT_EQ (channel.lastOut, 0.0f);
    EXPECT_EQ (channel.dcX1, 0.0f);
    EXPECT_EQ (channel.dcY1, 0.0f);
    EXPECT_EQ (channel.prevIn, 0.0f);

    for (auto x : { 0.25f, -1.0f, 3.5f })
    {
        // Before any prepare, both decimation filters must return each sample unchanged, checked
        // at a positive, a negative and an above-unity value.
        EXPECT_EQ (channel.decimationFilter1.processSample (x), x);
        EXPECT_EQ (channel.decimationFilter2.processSample (x), x);
    }
}

TEST (FilterChannelTest, ModelIndicesMapToModelsWithSemForEverythingElse)
{
    FilterChannel channel;

    EXPECT_EQ (&channel.modelFor (0), static_cast<FilterModelBase*> (&channel.arpFilter));
    EXPECT_EQ (&channel.modelFor (1), static_cast<FilterModelBase*> (&channel.moogFilter));
    EXPECT_EQ (&channel.modelFor (2), static_cast<FilterModelBase*> (&channel.ms20Filter));

    // Every index other than 0, 1 and 2, including negative and larger ones, falls to the SEM
    // model.
    for (int index : { 3, -1, 7 })
        EXPECT_EQ (&channel.modelFor (index), static_cast<FilterModelBase*> (&channel.semFilter)) << index;
}
