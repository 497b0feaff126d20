/*
 * Checks the modulation matrix panel of the editor built by EditorFixture. A parameterised test
 * compares the bounds of every row's four cells with a table for each UI scale. Fixture tests then
 * drive both directions between controls and parameters: box items must sit at their choice index,
 * each control must move only its own slot's parameter, and parameter changes must move the
 * controls. The last test types text into the amount box and checks that the value, the slider and
 * the processed audio stay consistent.
 */
#include "EditorFixture.h"
#include "LayoutChecks.h"
#include "ParameterChanges.h"

#include "SetParameter.h"
#include "Signals.h"

/** Reaches the matrix panel's rows. */
struct ModMatrixPanelTestAccess
{
    // Returns the live row by reference, so the tests act on the panel's own controls; they use
    // indices 0 to 3.
    static ModMatrixRow& row (ModMatrixPanel& p, size_t index) { return p.rows[index]; }
};

namespace
{
    using Rect = juce::Rectangle<int>;

    struct MatrixLayout
    {
        // Expected panel size for one scale, with the x and width of the source, destination,
        // amount and enabled cells in that order. For example, at 80 % W = 948 - 24 = 924, 25 %
        // gives 231, and the cell is 231 - 4 = 227 wide at x 12 + 2 = 14.
        int scaleIndex, width, height;
        int cellXs[4], cellWidths[4];
        // rowPitch is the distance between row tops and cellHeight is rowPitch - 4. At 80 %, (151
        // - 24 - 52) / 4 = 18 in integers, so cells are 14 high.
        int rowPitch, cellHeight;
    };

    // Inner width W = w - 24 in columns of 25 %, 25 %, 35 % (single precision, truncated) and the
    // rest; rows of (h - 24 - 52) / 4 from y 64; each cell reduced by 2 on every side.
    const MatrixLayout layouts[] {
        { 0, 948, 151,  { 14, 245, 476, 799 },   { 227, 227, 319, 135 }, 18, 14 },
        { 1, 1184, 186, { 14, 304, 594, 1000 },  { 286, 286, 402, 170 }, 27, 23 },
        { 2, 1481, 234, { 14, 378, 742, 1251 },  { 360, 360, 505, 216 }, 39, 35 },
        { 3, 1776, 279, { 14, 452, 890, 1503 },  { 434, 434, 609, 259 }, 50, 46 },
    };

    // Names a case by its scale in gtest output instead of dumping the struct's bytes.
    void PrintTo (const MatrixLayout& layout, std::ostream* os)
    {
        *os << scaleLabel (layout.scaleIndex);
    }

    // Returns the first Label child, which is the slider's text box, or null when the slider has
    // none.
    juce::Label* textBoxOf (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    /** Opens the slider's text box, types over its selected text and ends the edit keeping it,
        as Return or a click elsewhere does. */
    void typeInto (juce::Slider& slider, const juce::String& text)
    {
        // Opening the text box is what creates the label's editor, so the pointer read below is
        // non-null only after this call.
        slider.showTextBox();
        auto* box = textBoxOf (slider);
        ASSERT_NE (box, nullptr);
        auto* typing = box->getCurrentTextEditor();
        ASSERT_NE (typing, nullptr);

        typing->insertTextAtCaret (text);
        // Passing false commits the typed text, so the slider parses it and passes the result on
        // to its parameter.
        box->hideEditor (false);
    }
}

class ModMatrixPanelLayout : public EditorFixture, public ::testing::WithParamInterface<MatrixLayout> {};

TEST_P (ModMatrixPanelLayout, PlacesFourRowsUnderTheHeaderAtEveryScale)
{
    const auto& expected = GetParam();
    // The panel is laid out again for the scale, so it must be set before any bounds are read.
    setScaleIndex (expected.scaleIndex);
    auto& panel = EditorTestAccess::modMatrixPanel (*editor);

    // Every cell position derives from the panel size, so the case stops here if the size is
    // wrong.
    ASSERT_EQ (panel.getLocalBounds(), Rect (expected.width, expected.height));

    for (size_t i = 0; i < 4; ++i)
    {
        auto& row = ModMatrixPanelTestAccess::row (panel, i);
        // Rows start at 64, and the 2-pixel inset puts the first cell at 66. For example, at 100 %
        // row 2 starts at 66 + 2 × 27 = 120.
        const auto y = 66 + (int) i * expected.rowPitch;
        const juce::Component* cells[] { &row.sourceBox, &row.destBox, &row.amountSlider, &row.enabledButton };

        for (size_t c = 0; c < 4; ++c)
            EXPECT_EQ (cells[c]->getBounds(), Rect (expected.cellXs[c], y, expected.cellWidths[c], expected.cellHeight))
                << "row " << i << " cell " << c;
    }
}

// scaleName turns the table rows into the test names At80 to At150.
INSTANTIATE_TEST_SUITE_P (FourScales, ModMatrixPanelLayout, ::testing::ValuesIn (layouts), scaleName<MatrixLayout>);

class ModMatrixPanelTest : public EditorFixture
{
protected:
    ModMatrixRow& row (size_t index)
    {
        return ModMatrixPanelTestAccess::row (EditorTestAccess::modMatrixPanel (*editor), index);
    }

    // The plain value: a choice index for the boxes, 0 or 1 for the switch.
    float raw (const char* id) { return processor->apvts.getRawParameterValue (id)->load(); }
};

TEST_F (ModMatrixPanelTest, BoxesListSourcesAndDestinationsInChoiceOrder)
{
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (row (i).sourceBox.getNumItems(), 8);
        EXPECT_EQ (row (i).destBox.getNumItems(), 8);
    }

    // The attachment maps an item's position to the choice index, so each text must sit at its index.
    const juce::StringArray sources { "None", "LFO1", "LFO2", "ENV1", "ENV2", "Follower", "Velocity", "ModWheel" };
    const juce::StringArray destinations { "None", "Cutoff", "Resonance", "Drive", "Mix", "SEM Mode", "MS-20 HP", "MS-20 LP" };

    for (int index = 0; index < 8; ++index)
    {
        // Row 1 is slot 2, so it must follow mod2Source and mod2Dest.
        setPlain (*processor, "mod2Source", (float) index);
        setPlain (*processor, "mod2Dest", (float) index);
        EXPECT_EQ (row (1).sourceBox.getText(), sources[index]);
        EXPECT_EQ (row (1).destBox.getText(), destinations[index]);
    }
}

TEST_F (ModMatrixPanelTest, EachControlChangesExactlyItsOwnParameter)
{
    struct Move { const char* suffix; std::function<void (ModMatrixRow&)> move; float expected; };

    // Item ids start at 1, so id 8 is choice index 7 and id 1 is index 0. The last move also
    // checks that a change back to the first choice counts.
    const Move moves[] {
        { "Source",  [] (ModMatrixRow& r) { r.sourceBox.setSelectedId (8, juce::sendNotificationSync); },     7.0f },
        { "Dest",    [] (ModMatrixRow& r) { r.destBox.setSelectedId (8, juce::sendNotificationSync); },       7.0f },
        { "Amount",  [] (ModMatrixRow& r) { r.amountSlider.setValue (-0.35, juce::sendNotificationSync); },   -0.35f },
        { "Enabled", [] (ModMatrixRow& r) { clickToggle (r.enabledButton); },                                 1.0f },
        { "Source",  [] (ModMatrixRow& r) { r.sourceBox.setSelectedId (1, juce::sendNotificationSync); },     0.0f },
    };

    // The first and the last row, whose parameter IDs are mod1… and mod4….
    for (size_t slot : { 0u, 3u })
    {
        for (const auto& m : moves)
        {
            const auto id = "mod" + juce::String (slot + 1) + m.suffix;
            // Exactly one ID must change, which catches a control wired to another slot or moving
            // a second parameter as well.
            EXPECT_EQ (changedParameters (*processor, [&] { m.move (row (slot)); }), juce::StringArray (id)) << id;
            EXPECT_NEAR (processor->apvts.getRawParameterValue (id)->load(), m.expected, 1.0e-4f) << id;
        }
    }

    // Switching a slot off leaves its settings.
    clickToggle (row (3).enabledButton);
    // The switch is now off, but the destination and amount set by the moves above stay as they
    // were.
    EXPECT_EQ (raw ("mod4Enabled"), 0.0f);
    EXPECT_EQ (raw ("mod4Dest"), 7.0f);
    EXPECT_NEAR (raw ("mod4Amount"), -0.35f, 1.0e-4f);
}

TEST_F (ModMatrixPanelTest, ParameterChangesMoveTheControls)
{
    setPlain (*processor, "mod3Source", 5.0f);
    setPlain (*processor, "mod3Dest", 3.0f);
    setPlain (*processor, "mod3Amount", -0.125f);
    setPlain (*processor, "mod3Enabled", 1.0f);

    EXPECT_EQ (row (2).sourceBox.getText(), "Follower");
    EXPECT_EQ (row (2).destBox.getText(), "Drive");
    EXPECT_NEAR (row (2).amountSlider.getValue(), -0.125, 1.0e-6);
    // The text box shows the value formatted as "-0.125", not just the slider position.
    EXPECT_EQ (textBoxOf (row (2).amountSlider)->getText(), "-0.125");
    EXPECT_TRUE (row (2).enabledButton.getToggleState());

    // Slot 2 was not touched and still shows its defaults.
    EXPECT_EQ (row (1).sourceBox.getText(), "None");
    EXPECT_EQ (row (1).amountSlider.getValue(), 0.0);
    EXPECT_FALSE (row (1).enabledButton.getToggleState());
}

TEST_F (ModMatrixPanelTest, TypedAmountsThatAreNoFiniteNumberKeepTheValue)
{
    struct Case { const char* text; float expected; };

    // Starting from 0.25 each time.
    const Case cases[] {
        { "0.5", 0.5f }, { " -0.75 ", -0.75f }, { "-2", -1.0f }, { "3", 1.0f }, { "1e39", 1.0f },
        { "nan", 0.25f }, { "-nan", 0.25f }, { "inf", 0.25f }, { "-inf", 0.25f }, { "1e999", 0.25f },
        { "abc", 0.25f }, { "", 0.25f }, { "0", 0.0f }, { "-0.5x", -0.5f },
    };

    // Slot 1 is routed from LFO1 to Cutoff, so each typed amount also reaches the audio path in
    // processBlock.
    processor->prepareToPlay (48000.0, 512);
    setPlain (*processor, "mod1Source", 1.0f);
    setPlain (*processor, "mod1Dest", 1.0f);
    setPlain (*processor, "mod1Enabled", 1.0f);

    for (const auto& c : cases)
    {
        // Resetting to 0.25 before each case makes a kept value tell apart from a parsed one.
        setPlain (*processor, "mod1Amount", 0.25f);
        typeInto (row (0).amountSlider, c.text);

        // Per the table, finite numbers are clamped to -1..1 ("-2" gives -1, "1e39" gives 1),
        // leading numbers are read ("-0.5x" gives -0.5), and nan, inf, an overflowing number or
        // non-numeric text keep 0.25.
        EXPECT_NEAR (raw ("mod1Amount"), c.expected, 1.0e-6f) << '"' << c.text << '"';
        EXPECT_NEAR (row (0).amountSlider.getValue(), c.expected, 1.0e-6) << '"' << c.text << '"';

        // A noisy block through the processor must give no non-finite or denormal samples for any
        // kept or clamped amount.
        auto buffer = signals::noise (2, 512, 0.5f);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        EXPECT_TRUE (signals::allFiniteAndNormal (buffer)) << '"' << c.text << '"';
    }
}
