/*
 * Checks the editor window and each section's rectangle at four scale indices. Also checks how the
 * raw uiScale value becomes a window size at the next timer tick, including out-of-range and
 * not-a-number values. Finally, a new editor must open at 1220 x 720 and apply a saved scale only
 * at its first tick. Layout changes only when timerCallback runs, which the tests call directly.
 */
#include "EditorFixture.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    struct ShellLayout
    {
        int scaleIndex;
        Rect window, topBar, aboutButton, env1, env2, filter, lfo1, lfo2, modMatrix;
    };

    // Lets a failing parameterised case name its row by scale index instead of dumping the
    // struct's bytes.
    void PrintTo (const ShellLayout& layout, std::ostream* os) { *os << "scale index " << layout.scaleIndex; }

    // The window sizes are the 100 % size 1220 x 720 times 0.8, 1.25 and 1.5, e.g. 1220 x 0.8 =
    // 976.
    const ShellLayout shellLayouts[] = {
        { 0, { 0, 0, 976, 576 },  { 14, 12, 948, 57 },  { 935, 19, 20, 17 },  { 14, 81, 286, 154 },  { 14, 246, 286, 154 },
             { 311, 81, 342, 319 },  { 664, 81, 298, 154 },   { 664, 246, 298, 154 },  { 14, 411, 948, 151 } },
        { 1, { 0, 0, 1220, 720 }, { 18, 16, 1184, 72 }, { 1168, 25, 26, 22 }, { 18, 104, 357, 192 }, { 18, 310, 357, 192 },
             { 389, 104, 427, 398 }, { 830, 104, 372, 192 },  { 830, 310, 372, 192 },  { 18, 516, 1184, 186 } },
        { 2, { 0, 0, 1525, 900 }, { 22, 20, 1481, 90 }, { 1461, 31, 32, 27 }, { 22, 130, 447, 240 }, { 22, 387, 447, 240 },
             { 486, 130, 535, 497 }, { 1038, 130, 465, 240 }, { 1038, 387, 465, 240 }, { 22, 644, 1481, 234 } },
        { 3, { 0, 0, 1830, 1080 }, { 27, 24, 1776, 108 }, { 1752, 37, 39, 33 }, { 27, 156, 535, 288 }, { 27, 465, 535, 288 },
             { 583, 156, 641, 597 }, { 1245, 156, 558, 288 }, { 1245, 465, 558, 288 }, { 27, 774, 1776, 279 } },
    };
}

class EditorShellLayout : public EditorFixture, public ::testing::WithParamInterface<ShellLayout> {};

TEST_P (EditorShellLayout, PlacesEverySectionAtItsScaledRectangle)
{
    const auto& expected = GetParam();
    setScaleIndex (expected.scaleIndex);
    auto& e = *editor;

    EXPECT_EQ (e.getLocalBounds(), expected.window);
    EXPECT_EQ (EditorTestAccess::topBar (e).getBounds(), expected.topBar);
    EXPECT_EQ (EditorTestAccess::aboutButton (e).getBounds(), expected.aboutButton);
    EXPECT_EQ (EditorTestAccess::env1Panel (e).getBounds(), expected.env1);
    EXPECT_EQ (EditorTestAccess::env2Panel (e).getBounds(), expected.env2);
    EXPECT_EQ (EditorTestAccess::filterPanel (e).getBounds(), expected.filter);
    EXPECT_EQ (EditorTestAccess::lfo1Panel (e).getBounds(), expected.lfo1);
    EXPECT_EQ (EditorTestAccess::lfo2Panel (e).getBounds(), expected.lfo2);
    EXPECT_EQ (EditorTestAccess::modMatrixPanel (e).getBounds(), expected.modMatrix);
    EXPECT_EQ (EditorTestAccess::aboutOverlay (e).getBounds(), expected.window);
}

INSTANTIATE_TEST_SUITE_P (FourScales, EditorShellLayout, ::testing::ValuesIn (shellLayouts));

namespace
{
    struct ScaleCase
    {
        float rawValue;
        int width, height;
    };

    // The raw choice value truncated and clamped; a value that is not a number counts as 100 %.
    const ScaleCase scaleCases[] = {
        { 0.0f, 976, 576 },   { 1.0f, 1220, 720 },  { 2.0f, 1525, 900 },  { 3.0f, 1830, 1080 },
        { -1.0f, 976, 576 },  { 2.9f, 1525, 900 },  { 7.0f, 1830, 1080 },
        { std::numeric_limits<float>::quiet_NaN(), 1220, 720 },
        { std::numeric_limits<float>::infinity(), 1220, 720 },
    };
}

TEST_F (EditorFixture, WindowTakesTheScaledSizeAtTheNextTick)
{
    auto& raw = *processor->apvts.getRawParameterValue ("uiScale");

    for (const auto& c : scaleCases)
    {
        // An unrelated size first, so each case must actively resize the window.
        editor->setSize (1000, 700);
        raw.store (c.rawValue);
        // Storing the raw value alone changes nothing until the timer runs.
        EXPECT_EQ (editor->getWidth(), 1000);

        editor->timerCallback();
        EXPECT_EQ (editor->getWidth(), c.width) << c.rawValue;
        EXPECT_EQ (editor->getHeight(), c.height) << c.rawValue;
    }
}

TEST (EditorOpening, OpensAtTheBaseSizeAndScalesAtTheFirstTick)
{
    VelafonAudioProcessor processor;
    auto* scale = processor.apvts.getParameter ("uiScale");
    // The saved scale is the largest index, set before the editor exists.
    scale->setValueNotifyingHost (scale->convertTo0to1 (3.0f));

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    // Despite the saved scale, the editor opens at the 100 % size.
    EXPECT_EQ (editor->getWidth(), 1220);
    EXPECT_EQ (editor->getHeight(), 720);
    EXPECT_FALSE (editor->isResizable());

    // A reference dynamic_cast throws if the editor is not a Timer; the first tick applies index
    // 3, 1830 x 1080.
    dynamic_cast<juce::Timer&> (*editor).timerCallback();
    EXPECT_EQ (editor->getWidth(), 1830);
    EXPECT_EQ (editor->getHeight(), 1080);
}
