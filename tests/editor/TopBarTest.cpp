#include "EditorFixture.h"

#include <cmath>

struct TopBarTestAccess
{
    static juce::TextButton& prev (TopBarComponent& t)  { return t.prevButton; }
    static juce::TextButton& next (TopBarComponent& t)  { return t.nextButton; }
    static juce::TextButton& save (TopBarComponent& t)  { return t.saveButton; }
    static juce::ComboBox& presetBox (TopBarComponent& t) { return t.presetBox; }
    static juce::Label& title (TopBarComponent& t)      { return t.titleLabel; }
    static juce::ComboBox& scaleBox (TopBarComponent& t)  { return t.scaleBox; }
    static juce::Label& scaleLabel (TopBarComponent& t) { return t.scaleLabel; }
    static float shownIn (TopBarComponent& t)           { return t.shownInLevel; }
    static float shownOut (TopBarComponent& t)          { return t.shownOutLevel; }
};

namespace
{
    using Rect = juce::Rectangle<int>;
    using A = TopBarTestAccess;

    juce::Font comboFont (juce::ComboBox& box)
    {
        return box.getLookAndFeel().getComboBoxFont (box);
    }

    // Whether fitted text shows a line whole: it may squeeze it to 70 % of its width, no further.
    bool showsWhole (const juce::Font& font, const juce::String& text, int availableWidth)
    {
        return font.getStringWidthFloat (text) * juce::Font::getDefaultMinimumHorizontalScaleFactor() < (float) availableWidth;
    }
}

struct TopBarLayout
{
    int scaleIndex;
    Rect bar, prev, preset, next, save, scaleLabel, scaleBox, title;
};

void PrintTo (const TopBarLayout& layout, std::ostream* os) { *os << "scale index " << layout.scaleIndex; }

class TopBarLayoutTest : public EditorFixture, public ::testing::WithParamInterface<TopBarLayout> {};

// At 125 % and 150 % every control has its designed rectangle. At 80 % and 100 % the left third
// is too narrow for the designed widths; there the scale caption and box keep room for their
// whole text and the preset box gives way.
const TopBarLayout topBarLayouts[] = {
    { 0, { 14, 12, 948, 57 },  { 16, 12, 28, 33 }, { 44, 13, 77, 31 },  { 121, 12, 28, 33 }, { 149, 12, 48, 33 },
         { 205, 16, 36, 25 }, { 241, 14, 80, 29 }, { 321, 22, 306, 27 } },
    { 1, { 18, 16, 1184, 72 }, { 16, 12, 28, 48 }, { 44, 13, 156, 46 }, { 200, 12, 28, 48 }, { 228, 12, 48, 48 },
         { 284, 16, 36, 40 }, { 320, 14, 80, 44 }, { 400, 22, 384, 42 } },
    { 2, { 22, 20, 1481, 90 }, { 16, 12, 28, 66 }, { 44, 13, 170, 64 }, { 214, 12, 28, 66 }, { 242, 12, 48, 66 },
         { 298, 16, 36, 58 }, { 334, 14, 80, 62 }, { 499, 22, 483, 60 } },
    { 3, { 27, 24, 1776, 108 }, { 16, 12, 28, 84 }, { 44, 13, 170, 82 }, { 214, 12, 28, 84 }, { 242, 12, 48, 84 },
         { 298, 16, 36, 76 }, { 334, 14, 80, 80 }, { 597, 22, 582, 78 } },
};

TEST_P (TopBarLayoutTest, PlacesTheControlsOfEachScale)
{
    const auto& expected = GetParam();
    setScaleIndex (expected.scaleIndex);
    auto& bar = EditorTestAccess::topBar (*editor);

    EXPECT_EQ (bar.getBounds(), expected.bar);
    EXPECT_EQ (A::prev (bar).getBounds(), expected.prev);
    EXPECT_EQ (A::presetBox (bar).getBounds(), expected.preset);
    EXPECT_EQ (A::next (bar).getBounds(), expected.next);
    EXPECT_EQ (A::save (bar).getBounds(), expected.save);
    EXPECT_EQ (A::scaleLabel (bar).getBounds(), expected.scaleLabel);
    EXPECT_EQ (A::scaleBox (bar).getBounds(), expected.scaleBox);
    EXPECT_EQ (A::title (bar).getBounds(), expected.title);
}

TEST_P (TopBarLayoutTest, ScaleCaptionAndBoxShowTheirWholeText)
{
    setScaleIndex (GetParam().scaleIndex);
    auto& bar = EditorTestAccess::topBar (*editor);
    auto& box = A::scaleBox (bar);
    auto& label = A::scaleLabel (bar);

    // The box's text label leaves 30 pixels for the arrow, and has 5-pixel borders of its own.
    const auto boxTextWidth = box.getWidth() - 30 - 10;

    for (int i = 0; i < box.getNumItems(); ++i)
        EXPECT_TRUE (showsWhole (comboFont (box), box.getItemText (i), boxTextWidth)) << box.getItemText (i);

    EXPECT_TRUE (showsWhole (label.getFont(), label.getText(), label.getWidth() - 10));
    EXPECT_GE ((float) label.getHeight(), label.getFont().getHeight());

    // Clickable: the box lies inside the bar and nothing later covers it.
    EXPECT_TRUE (bar.getLocalBounds().contains (box.getBounds()));
    const auto* hit = bar.getComponentAt (box.getBounds().getCentre());
    EXPECT_TRUE (hit == &box || box.isParentOf (hit));
}

INSTANTIATE_TEST_SUITE_P (FourScales, TopBarLayoutTest, ::testing::ValuesIn (topBarLayouts));

TEST_F (EditorFixture, ChoosingAScaleReachesTheParameterAndTheWindowAtTheNextTick)
{
    auto& box = A::scaleBox (EditorTestAccess::topBar (*editor));
    box.setSelectedItemIndex (3, juce::sendNotificationSync);

    EXPECT_EQ (processor->apvts.getRawParameterValue ("uiScale")->load(), 3.0f);
    EXPECT_EQ (editor->getWidth(), 1220);

    editor->timerCallback();
    EXPECT_EQ (editor->getWidth(), 1830);
    EXPECT_EQ (editor->getHeight(), 1080);
}

namespace
{
    struct MeterCase
    {
        float start, target;
        int ticks;
        float expected;
    };

    // Rising: 0.8 (1 - 0.71653^n). Falling from full scale: 0.01134 per tick until within 0.04
    // of the target, then by the factor 0.7165 per tick.
    const MeterCase meterCases[] = {
        { 0.0f, 0.8f, 1, 0.227f },
        { 0.0f, 0.8f, 2, 0.389f },
        { 0.0f, 0.8f, 3, 0.506f },
        { 1.0f, 0.0f, 1, 1.0f - 0.01134f },
        { 1.0f, 0.0f, 30, 0.66f },
        { 1.0f, 0.0f, 85, 0.036f },
        { 1.0f, 0.0f, 86, 0.026f },
        { 1.0f, 0.0f, 87, 0.019f },
        { 0.0f, 1.5f, 40, 1.0f },
        { 0.0f, -0.5f, 3, 0.0f },
    };
}

TEST_F (EditorFixture, MetersFollowTheirTargetsWithTheirBallistics)
{
    for (const auto& c : meterCases)
    {
        TopBarComponent bar (processor->apvts);

        // Bring the shown level to the start value, then aim at the target.
        if (c.start > 0.0f)
        {
            bar.setLevels (c.start, c.start);
            for (int i = 0; i < 200; ++i)
                bar.timerCallback();
        }

        bar.setLevels (c.target, c.target);

        for (int i = 0; i < c.ticks; ++i)
            bar.timerCallback();

        EXPECT_NEAR (A::shownIn (bar), c.expected, 0.0015f) << c.start << " -> " << c.target << " after " << c.ticks;
        EXPECT_EQ (A::shownIn (bar), A::shownOut (bar));
    }
}
