/*
 * Tests the envelope panels. At each of four scales, a panel must place five knobs over five
 * captions, clear of one another and of the track strip. Each knob must write only its own
 * parameter, in both panels. Parameter changes made from outside must move the matching knobs and
 * leave the other panel at its defaults.
 */
#include "EditorFixture.h"
#include "LayoutChecks.h"
#include "ParameterChanges.h"

#include "SetParameter.h"
#include "editor/PanelStyle.h"

/** Reaches an envelope panel's knobs and captions, in column order. */
struct EnvelopePanelTestAccess
{
    // Attack, decay, sustain, release, amount: the same order as captions and as the parameter
    // suffixes below.
    static std::array<juce::Slider*, 5> knobs (EnvelopePanel& p)
    {
        return { &p.attackKnob, &p.decayKnob, &p.sustainKnob, &p.releaseKnob, &p.amountKnob };
    }

    static std::array<juce::Label*, 5> captions (EnvelopePanel& p)
    {
        return { &p.attackLabel, &p.decayLabel, &p.sustainLabel, &p.releaseLabel, &p.amountLabel };
    }
};

using Access = EnvelopePanelTestAccess;

namespace
{
    struct EnvelopeLayout
    {
        int scaleIndex, width, height;
        // knobY at 80 % is the 36 of the other scales plus half of 64 - 50, giving 43.
        int knobXs[5], knobY, knobSize;
        // captionXs start at 8 and step by captionWidth, e.g. 8, 62, 116 at width 54.
        int captionXs[5], captionWidth;
    };

    // Columns of a fifth of the content width. At 80 % those are 54 pixels, narrower than a
    // 64-pixel knob, so the knobs shrink to 50 (2 pixels clear of each column edge) and sit
    // centred in the 64-pixel knob row; captions stay at y 100, 16 high, at every scale.
    const EnvelopeLayout layouts[] {
        { 0, 286, 154, { 10, 64, 118, 172, 226 }, 43, 50, { 8, 62, 116, 170, 224 }, 54 },
        { 1, 357, 192, { 10, 78, 146, 214, 282 }, 36, 64, { 8, 76, 144, 212, 280 }, 68 },
        { 2, 447, 240, { 19, 105, 191, 277, 363 }, 36, 64, { 8, 94, 180, 266, 352 }, 86 },
        { 3, 535, 288, { 27, 130, 233, 336, 439 }, 36, 64, { 8, 111, 214, 317, 420 }, 103 },
    };

    void PrintTo (const EnvelopeLayout& layout, std::ostream* os)
    {
        *os << scaleLabel (layout.scaleIndex);
    }
}

class EnvelopePanelLayout : public EditorFixture, public ::testing::WithParamInterface<EnvelopeLayout> {};

TEST_P (EnvelopePanelLayout, PlacesFiveKnobsOverTheirCaptionsAtEveryScale)
{
    const auto& expected = GetParam();
    setScaleIndex (expected.scaleIndex);
    auto& p = EditorTestAccess::env2Panel (*editor);

    // The expected rectangles hold only for this panel size, so the test stops if it differs.
    ASSERT_EQ (p.getLocalBounds(), juce::Rectangle<int> (expected.width, expected.height));

    const auto knobs = Access::knobs (p);
    const auto captions = Access::captions (p);
    std::vector<NamedArea> areas;

    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (knobs[i]->getBounds(), juce::Rectangle<int> (expected.knobXs[i], expected.knobY, expected.knobSize, expected.knobSize)) << i;
        EXPECT_EQ (captions[i]->getBounds(), juce::Rectangle<int> (expected.captionXs[i], 100, expected.captionWidth, 16)) << i;
        // Each caption must be at least as tall as the caption font.
        EXPECT_GE ((float) captions[i]->getHeight(), PanelStyle::captionFontHeight);

        // Knobs and captions are collected with the track strip, so they can be checked against
        // one another for overlaps.
        areas.push_back (areaOf ("knob " + juce::String (i), *knobs[i]));
        areas.push_back (areaOf (captions[i]->getText(), *captions[i]));
    }

    // The track strip: the bottom 18 pixels less 12 at the sides and 2 at top and bottom.
    areas.push_back ({ "track", { 12.0f, (float) expected.height - 16.0f, (float) expected.width - 24.0f, 14.0f } });
    expectNoOverlaps (areas);
}

INSTANTIATE_TEST_SUITE_P (FourScales, EnvelopePanelLayout, ::testing::ValuesIn (layouts), scaleName<EnvelopeLayout>);

class EnvelopePanelTest : public EditorFixture {};

TEST_F (EnvelopePanelTest, KnobsChangeExactlyTheirOwnParameters)
{
    const char* suffixes[] { "Attack", "Decay", "Sustain", "Release", "Amount" };
    const double values[] { 250.0, 1200.0, 0.3, 4000.0, -0.6 };

    // Both panels are driven the same way, with ids built from the prefix.
    for (auto* prefix : { "env1", "env2" })
    {
        auto& panel = juce::String (prefix) == "env1" ? EditorTestAccess::env1Panel (*editor)
                                                      : EditorTestAccess::env2Panel (*editor);
        const auto knobs = Access::knobs (panel);

        for (size_t i = 0; i < 5; ++i)
        {
            const auto id = juce::String (prefix) + suffixes[i];
            // sendNotificationSync applies the change before the lambda returns, so the only id
            // recorded must be the knob's own parameter.
            EXPECT_EQ (changedParameters (*processor, [&] { knobs[i]->setValue (values[i], juce::sendNotificationSync); }),
                       juce::StringArray (id));
            // The stored plain value must equal what the knob was set to, within 0.001.
            EXPECT_NEAR (processor->apvts.getRawParameterValue (id)->load(), values[i], 1.0e-3) << id;
        }
    }
}

TEST_F (EnvelopePanelTest, ParameterChangesMoveTheirKnobs)
{
    // Sets env2's plain values from outside the editor, as a host or preset would.
    setPlain (*processor, "env2Release", 9000.0f);
    setPlain (*processor, "env2Amount", 0.75f);

    const auto env1 = Access::knobs (EditorTestAccess::env1Panel (*editor));
    const auto env2 = Access::knobs (EditorTestAccess::env2Panel (*editor));

    EXPECT_NEAR (env2[3]->getValue(), 9000.0, 1.0e-2);
    EXPECT_NEAR (env2[4]->getValue(), 0.75, 1.0e-4);
    // env1's release and amount keep 200 and 0, so env2's changes did not reach the other panel.
    EXPECT_NEAR (env1[3]->getValue(), 200.0, 1.0e-2);
    EXPECT_NEAR (env1[4]->getValue(), 0.0, 1.0e-4);
}
