/*
 * Checks the parameter layout that a fresh VelafonAudioProcessor gives the host against the
 * expected::parameters() table, row by row: ids, names, labels, kinds, ranges and defaults. Other
 * tests count the kinds and work out normalised defaults from each range's skew. They also check
 * that values snap to their interval and print with its decimals, and that every ParamIDs constant
 * resolves in the value tree state. Each test gets its own processor from the fixture, so no value
 * set in one test reaches another.
 */
#include "engine/ParamIDs.h"
#include "engine/VelafonAudioProcessor.h"
#include "ExpectedParameters.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // Reads the table's text as UTF-8, so a name or item with non-ASCII characters compares equal
    // to the parameter's string.
    juce::String utf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }

    class ParameterLayoutTest : public ::testing::Test
    {
    protected:
        VelafonAudioProcessor processor;
    };
} // namespace

TEST_F (ParameterLayoutTest, HostOrderMatchesTheTableRowByRow)
{
    const auto& params = processor.getParameters();
    const auto& table = expected::parameters();
    // Both sizes are asserted first, so the loop never indexes past either list.
    ASSERT_EQ (table.size(), 57u);
    ASSERT_EQ (params.size(), 57);

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (row.id);

        // Every parameter must be ranged; the kind-specific casts below narrow it further.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // 100 is the maximum name length asked for, so no name in the table is cut short.
        EXPECT_EQ (ranged->getName (100), utf8 (row.name));
        EXPECT_EQ (ranged->getLabel(), utf8 (row.label));
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_EQ (ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);

        switch (row.kind)
        {
            case expected::Kind::Float:
            {
                auto* p = dynamic_cast<juce::AudioParameterFloat*> (ranged);
                ASSERT_NE (p, nullptr);
                // Range fields compare exactly, so the table must hold the very floats the layout
                // uses.
                EXPECT_EQ (p->range.start, row.start);
                EXPECT_EQ (p->range.end, row.end);
                EXPECT_EQ (p->range.interval, row.interval);
                EXPECT_EQ (p->range.skew, row.skew);
                EXPECT_FALSE (p->range.symmetricSkew);
                // Both the fresh value and the normalised default mapped back through the range
                // must equal the table's default in plain units.
                EXPECT_FLOAT_EQ (p->get(), row.defaultValue);
                EXPECT_FLOAT_EQ (p->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue);
                break;
            }
            case expected::Kind::Choice:
            {
                auto* p = dynamic_cast<juce::AudioParameterChoice*> (ranged);
                ASSERT_NE (p, nullptr);
                ASSERT_EQ (p->choices.size(), (int) row.items.size());
                for (int item = 0; item < p->choices.size(); ++item)
                    EXPECT_EQ (p->choices[item], utf8 (row.items[(size_t) item]));
                // For a choice, the table's default is the item index.
                EXPECT_EQ (p->getIndex(), (int) row.defaultValue);
                break;
            }
            case expected::Kind::Bool:
            {
                auto* p = dynamic_cast<juce::AudioParameterBool*> (ranged);
                ASSERT_NE (p, nullptr);
                // Every bool starts off.
                EXPECT_FALSE (p->get());
                break;
            }
        }

        // The raw value the value tree state holds is in plain units too, so it matches the
        // table's default for all three kinds.
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (row.id)->load(), row.defaultValue);
    }
}

TEST_F (ParameterLayoutTest, KindsAndLabelsAddUp)
{
    // A parameter counts under every cast it passes. The totals 32 + 17 + 8 = 57 match the layout
    // size only if each parameter is exactly one kind.
    int floats = 0, choices = 0, bools = 0, labelled = 0;

    for (auto* p : processor.getParameters())
    {
        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (p))
        {
            ++floats;
            labelled += f->getLabel().isNotEmpty() ? 1 : 0;
        }
        choices += dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr ? 1 : 0;
        bools += dynamic_cast<juce::AudioParameterBool*> (p) != nullptr ? 1 : 0;
    }

    EXPECT_EQ (floats, 32);
    EXPECT_EQ (choices, 17);
    EXPECT_EQ (bools, 8);
    // 18 of the 32 floats carry a unit label; labels on choices and bools are not counted here.
    EXPECT_EQ (labelled, 18);
}

TEST_F (ParameterLayoutTest, NormalisedDefaultsFollowTheSkew)
{
    // Worked example for cutoff, whose range is 20 to 20000 with default 1000: (1000 - 20) /
    // (20000 - 20) = 980 / 19980, and skew 0.25 gives about 0.4706. mix defaults to its top, so it
    // normalises to 1.
    struct Case { const char* id; float normalised; };

    // ((v - start) / (end - start)) ^ skew
    const Case cases[] {
        { "cutoff",     std::pow (980.0f / 19980.0f, 0.25f) },   // about 0.4706
        { "lfo1Rate",   std::pow (0.99f / 19.99f, 0.35f) },      // about 0.3493
        { "env1Attack", std::pow (9.0f / 4999.0f, 0.4f) },       // about 0.0798
        { "mix",        1.0f },
        { "uiScale",    1.0f / 3.0f },
        { "lfo2SyncDiv", 7.0f / 11.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* p = processor.apvts.getParameter (c.id);
        ASSERT_NE (p, nullptr);
        // The 1e-4 tolerance absorbs float rounding in std::pow and in the range's own conversion.
        EXPECT_NEAR (p->getDefaultValue(), c.normalised, 1.0e-4f);
    }

    EXPECT_NEAR (processor.apvts.getParameter ("cutoff")->getDefaultValue(), 0.4706f, 1.0e-4f);
    // 50 mapping to 0.5 shows mix is linear with 50 at the middle of its range.
    EXPECT_NEAR (processor.apvts.getParameter ("mix")->convertTo0to1 (50.0f), 0.5f, 1.0e-6f);
}

TEST_F (ParameterLayoutTest, ValuesSnapToTheIntervalGridAndShowItsDecimals)
{
    struct Case { const char* id; float plain; float snapped; const char* text; };

    // Each plain value is rounded to its interval: 1.13 with step 0.1 gives 1.1, and 0.0104 with
    // step 0.001 gives 0.010. 9999 for env1Decay is instead clamped to that range's end, 5000. The
    // text keeps as many decimals as the interval has, so trailing zeros as in 180.0 remain.
    const Case cases[] {
        { "env1Attack",  1.13f,    1.1f,    "1.1" },
        { "env1Release", 10000.0f, 10000.0f, "10000.0" },
        { "env1Decay",   9999.0f,  5000.0f, "5000.0" },
        { "lfo1Rate",    0.0104f,  0.010f,  "0.010" },
        { "arpColor",    0.333f,   0.33f,   "0.33" },
        { "resonance",   0.1234f,  0.123f,  "0.123" },
        { "lfo2Phase",   180.04f,  180.0f,  "180.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* p = processor.apvts.getParameter (c.id);
        const auto normalised = p->convertTo0to1 (c.plain);
        EXPECT_NEAR (p->convertFrom0to1 (normalised), c.snapped, 1.0e-4f);
        // getText takes a normalised value, so the snapped plain value is converted back first; 32
        // is the maximum text length.
        EXPECT_EQ (p->getText (p->convertTo0to1 (c.snapped), 32), c.text);
    }

    EXPECT_EQ (processor.apvts.getParameter ("lfo1SyncDiv")->getCurrentValueAsText(), "1/4");
    EXPECT_EQ (processor.apvts.getParameter ("uiScale")->getCurrentValueAsText(), "100%");
}

TEST_F (ParameterLayoutTest, EveryIdConstantResolvesAndOtherCaseDoesNot)
{
    // These 56 constants cover all but one of the 57 parameters; uiScale, looked up by literal id
    // in the tests above, is not among them.
    const char* const ids[] {
        ParamIDs::inputGain, ParamIDs::outputGain, ParamIDs::mix, ParamIDs::bypass,
        ParamIDs::filterModel, ParamIDs::filterType, ParamIDs::cutoff, ParamIDs::resonance,
        ParamIDs::keyTrack, ParamIDs::drive, ParamIDs::arpColor, ParamIDs::moogCompensate,
        ParamIDs::ms20HpCutoff, ParamIDs::ms20LpCutoff, ParamIDs::ms20ResMode, ParamIDs::ms20Character,
        ParamIDs::semModeMorph, ParamIDs::semBpLevel,
        ParamIDs::env1Attack, ParamIDs::env1Decay, ParamIDs::env1Sustain, ParamIDs::env1Release,
        ParamIDs::env1Amount, ParamIDs::env2Attack, ParamIDs::env2Decay, ParamIDs::env2Sustain,
        ParamIDs::env2Release, ParamIDs::env2Amount,
        ParamIDs::lfo1Rate, ParamIDs::lfo1Sync, ParamIDs::lfo1SyncDiv, ParamIDs::lfo1Shape,
        ParamIDs::lfo1Depth, ParamIDs::lfo1Phase, ParamIDs::lfo2Rate, ParamIDs::lfo2Sync,
        ParamIDs::lfo2SyncDiv, ParamIDs::lfo2Shape, ParamIDs::lfo2Depth, ParamIDs::lfo2Phase,
        ParamIDs::mod1Source, ParamIDs::mod1Dest, ParamIDs::mod1Amount, ParamIDs::mod1Enabled,
        ParamIDs::mod2Source, ParamIDs::mod2Dest, ParamIDs::mod2Amount, ParamIDs::mod2Enabled,
        ParamIDs::mod3Source, ParamIDs::mod3Dest, ParamIDs::mod3Amount, ParamIDs::mod3Enabled,
        ParamIDs::mod4Source, ParamIDs::mod4Dest, ParamIDs::mod4Amount, ParamIDs::mod4Enabled,
    };

    std::set<juce::String> distinct;

    for (auto* id : ids)
    {
        SCOPED_TRACE (id);
        EXPECT_NE (processor.apvts.getRawParameterValue (id), nullptr);
        EXPECT_FALSE (juce::String (id).containsChar (' '));
        distinct.insert (id);
    }

    // 56 distinct entries shows that no two constants share an id string.
    EXPECT_EQ (distinct.size(), 56u);
    // Lookups match ids by exact case, so another capitalisation finds nothing.
    EXPECT_EQ (processor.apvts.getRawParameterValue ("Cutoff"), nullptr);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("ms20HPCutoff"), nullptr);
}
