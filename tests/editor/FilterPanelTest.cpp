/*
 * Tests the filter panel's layout at four scales, which controls show for each filter model, the
 * colours of the model and type selector buttons and how their clicks write parameters, and
 * whether the knobs, combo boxes and compensate toggle reflect parameter values. FilterPanelTest
 * reaches private members through FilterPanelTestAccess. It drives the panel by writing parameters
 * and then calling timerCallback directly; after that call shownModel, shownType, the button
 * colours and control visibility must all agree. FilterPanelLayout is parameterised over the
 * layouts table, one entry per scale index, and compares integer bounds exactly.
 */
#include "EditorFixture.h"
#include "FilterPanelTestAccess.h"
#include "SetParameter.h"

#include <cmath>
#include <limits>

namespace
{
    using Rect = juce::Rectangle<int>;

    // ARGB values compared exactly: a selected button has accent behind selectedText, any other
    // has unselectedBackground behind unselectedText.
    constexpr juce::uint32 accent = 0xff2ed9c6;
    constexpr juce::uint32 selectedText = 0xff0e0e10;
    constexpr juce::uint32 unselectedBackground = 0xcc0e0e10;
    constexpr juce::uint32 unselectedText = 0xff878e9c;

    // Expected bounds at one scale. Model and type buttons share selectorY and a height of 24. The
    // five main knobs share knobRowY and a 60 by 60 size. Their captions tile columns of
    // columnWidth starting at x 12. Controls that belong to one model only are stored as whole
    // rectangles.
    struct PanelLayout
    {
        int scaleIndex;
        Rect panel;
        // Left edges of the four model buttons, which all share modelWidth.
        int modelX[4], modelWidth;
        int typeX[3], typeWidth;
        int selectorY;
        int knobRowY;
        // At every scale these equal 12 + k * columnWidth + (columnWidth - 60) / 2 in integer
        // arithmetic, which centres each knob in its caption column; at 100 % knob 1 is 12 + 80 +
        // 10 = 102.
        int knobX[5];
        int columnWidth;
        // colorKnob equals lpKnob and colorLabel equals lpLabel at every scale: Color shows only
        // for model 0 and LP Cutoff only for model 2, so the two take turns in one slot.
        Rect colorKnob, colorLabel, compensate, hpKnob, hpLabel, lpKnob, lpLabel;
        Rect resModeBox, resModeLabel, characterBox, characterLabel;
    };

    // 100 % and up follow the panel's arithmetic as it stands. At 80 % the selector groups narrow to
    // stay apart (model buttons 48 wide every 52, type buttons 32 wide every 36, right-aligned), and
    // the response section gives up rows (75 instead of 93) so the model row keeps all 82.
    const PanelLayout layouts[] = {
        { 0, { 0, 0, 342, 319 }, { 12, 64, 116, 168 }, 48, { 226, 262, 298 }, 32, 36,
          137, { 13, 76, 139, 202, 265 }, 63,
          { 141, 225, 60, 60 }, { 118, 285, 106, 18 }, { 101, 225, 140, 28 },
          { 35, 225, 60, 60 }, { 12, 285, 106, 18 }, { 141, 225, 60, 60 }, { 118, 285, 106, 18 },
          { 231, 225, 92, 24 }, { 224, 249, 106, 14 }, { 231, 263, 92, 24 }, { 224, 287, 106, 14 } },
        { 1, { 0, 0, 427, 398 }, { 12, 70, 128, 186 }, 52, { 285, 330, 375 }, 40, 36,
          183, { 22, 102, 182, 262, 342 }, 80,
          { 183, 271, 60, 60 }, { 146, 331, 134, 18 }, { 143, 271, 140, 28 },
          { 49, 271, 60, 60 }, { 12, 331, 134, 18 }, { 183, 271, 60, 60 }, { 146, 331, 134, 18 },
          { 301, 271, 92, 24 }, { 280, 295, 135, 14 }, { 301, 309, 92, 24 }, { 280, 333, 135, 14 } },
        { 2, { 0, 0, 535, 497 }, { 12, 70, 128, 186 }, 52, { 393, 438, 483 }, 40, 36,
          218, { 33, 135, 237, 339, 441 }, 102,
          { 237, 306, 60, 60 }, { 182, 366, 170, 18 }, { 197, 306, 140, 28 },
          { 67, 306, 60, 60 }, { 12, 366, 170, 18 }, { 237, 306, 60, 60 }, { 182, 366, 170, 18 },
          { 391, 306, 92, 24 }, { 352, 330, 171, 14 }, { 391, 344, 92, 24 }, { 352, 368, 171, 14 } },
        { 3, { 0, 0, 641, 597 }, { 12, 70, 128, 186 }, 52, { 499, 544, 589 }, 40, 36,
          253, { 43, 166, 289, 412, 535 }, 123,
          { 289, 341, 60, 60 }, { 217, 401, 205, 18 }, { 249, 341, 140, 28 },
          { 84, 341, 60, 60 }, { 12, 401, 205, 18 }, { 289, 341, 60, 60 }, { 217, 401, 205, 18 },
          { 479, 341, 92, 24 }, { 422, 365, 207, 14 }, { 479, 379, 92, 24 }, { 422, 403, 207, 14 } },
    };

    // Found by GoogleTest through argument-dependent lookup, so a failing instance is named by its
    // panel rectangle and not by a byte dump.
    void PrintTo (const PanelLayout& layout, std::ostream* os)
    {
        *os << "panel " << layout.panel.toString();
    }

    void expectSelectorColours (juce::TextButton& button, bool selected, const std::string& what)
    {
        // Reads buttonColourId and textColourOffId, the background and the text colour a
        // TextButton uses while its toggle state is off.
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).getARGB(),
                   selected ? accent : unselectedBackground) << what;
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId).getARGB(),
                   selected ? selectedText : unselectedText) << what;
    }

    /** Counts change gestures, which a selector click must not make. */
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        // Value changes are ignored; only gesture begins and ends are counted.
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool) override { ++gestures; }
        int gestures = 0;
    };
}

class FilterPanelTest : public EditorFixture
{
protected:
    FilterPanel& panel() { return EditorTestAccess::filterPanel (*editor); }

    juce::TextButton& modelButton (int i) { return FilterPanelTestAccess::modelButton (panel(), i); }
    juce::TextButton& typeButton (int i)  { return FilterPanelTestAccess::typeButton (panel(), i); }

    /** The value the host sees, as a plain index. */
    int hostIndex (const juce::String& id)
    {
        auto* parameter = processor->apvts.getParameter (id);
        // getValue is normalized 0 to 1, and convertFrom0to1 turns it back into the plain choice,
        // which the int cast makes an index.
        return (int) parameter->convertFrom0to1 (parameter->getValue());
    }

    // Checks the whole visible state for one model and type: the shown indices, every selector
    // colour, the type buttons hidden only while model 3 shows, the captioned controls for each
    // model, and the compensate toggle for model 1 only.
    void expectShows (int model, int type)
    {
        const auto what = "model " + std::to_string (model) + ", type " + std::to_string (type);
        EXPECT_EQ (FilterPanelTestAccess::shownModel (panel()), model) << what;
        EXPECT_EQ (FilterPanelTestAccess::shownType (panel()), type) << what;

        for (int i = 0; i < 4; ++i)
            expectSelectorColours (modelButton (i), i == model, what + ", model button " + std::to_string (i));

        for (int i = 0; i < 3; ++i)
        {
            expectSelectorColours (typeButton (i), i == type, what + ", type button " + std::to_string (i));
            // The type buttons keep their colours while hidden, so the selection is already
            // correct when they reappear.
            EXPECT_EQ (typeButton (i).isVisible(), model != 3) << what;
        }

        // Captioned controls in the access order: five main knobs, Color, HP, LP, Res Mode,
        // Character, Mode Morph, BP Level.
        const int shownFor[] = { -1, -1, -1, -1, -1, 0, 2, 2, 2, 2, 3, 3 };
        const auto controls = FilterPanelTestAccess::labelledControls (panel());

        // shownFor must hold one entry per control that labelledControls returns, twelve, in the
        // same order.
        for (size_t i = 0; i < controls.size(); ++i)
        {
            // -1 means the control shows for every model; any other entry names the only model
            // that shows it, so HP Cutoff, index 6 with entry 2, shows only for model 2.
            const auto visible = shownFor[i] < 0 || shownFor[i] == model;
            EXPECT_EQ (controls[i].first->isVisible(), visible) << what << ", " << controls[i].second->getText();
            EXPECT_EQ (controls[i].second->isVisible(), visible) << what << ", " << controls[i].second->getText();
        }

        // The compensate toggle is not captioned, so it is checked apart from the list; it shows
        // for model 1 only.
        EXPECT_EQ (FilterPanelTestAccess::compensateButton (panel()).isVisible(), model == 1) << what;
    }
};

// Joins the fixture with GoogleTest's parameter interface, so GetParam returns one PanelLayout.
class FilterPanelLayout : public FilterPanelTest, public ::testing::WithParamInterface<PanelLayout> {};

TEST_P (FilterPanelLayout, PlacesEveryControl)
{
    const auto& expected = GetParam();
    setScaleIndex (expected.scaleIndex);
    auto& p = panel();
    // An assert and not an expect: every other rectangle is relative to the panel, so a wrong
    // panel size makes the remaining checks meaningless.
    ASSERT_EQ (p.getLocalBounds(), expected.panel);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (modelButton (i).getBounds(), Rect (expected.modelX[i], expected.selectorY, expected.modelWidth, 24)) << i;

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (typeButton (i).getBounds(), Rect (expected.typeX[i], expected.selectorY, expected.typeWidth, 24)) << i;

    const auto controls = FilterPanelTestAccess::labelledControls (p);

    for (size_t k = 0; k < 5; ++k)
    {
        EXPECT_EQ (controls[k].first->getBounds(), Rect (expected.knobX[k], expected.knobRowY, 60, 60)) << k;
        // Caption k starts k columns to the right of x 12 and sits directly under its knob; at 100
        // % caption 2 is at x 172, y 243, 80 by 18.
        EXPECT_EQ (controls[k].second->getBounds(),
                   Rect (12 + (int) k * expected.columnWidth, expected.knobRowY + 60, expected.columnWidth, 18)) << k;
    }

    // Mode Morph and BP Level (model 3) are expected in the HP and LP slots (model 2), since those
    // two models never show together.
    const std::pair<juce::Component*, Rect> modelRow[] = {
        { controls[5].first, expected.colorKnob },    { controls[5].second, expected.colorLabel },
        { &FilterPanelTestAccess::compensateButton (p), expected.compensate },
        { controls[6].first, expected.hpKnob },       { controls[6].second, expected.hpLabel },
        { controls[7].first, expected.lpKnob },       { controls[7].second, expected.lpLabel },
        { controls[8].first, expected.resModeBox },   { controls[8].second, expected.resModeLabel },
        { controls[9].first, expected.characterBox }, { controls[9].second, expected.characterLabel },
        { controls[10].first, expected.hpKnob },      { controls[10].second, expected.hpLabel },
        { controls[11].first, expected.lpKnob },      { controls[11].second, expected.lpLabel },
    };

    for (const auto& [component, bounds] : modelRow)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
}

TEST_P (FilterPanelLayout, EveryModelIsWholeAndReadable)
{
    setScaleIndex (GetParam().scaleIndex);
    auto& p = panel();

    for (int model = 0; model < 4; ++model)
    {
        setChoice ("filterModel", model);
        // One tick after the write, so the visibility below belongs to this model.
        p.timerCallback();

        juce::Array<juce::Component*> shown;
        for (auto* child : p.getChildren())
            if (child->isVisible())
                shown.add (child);

        for (int i = 0; i < shown.size(); ++i)
        {
            // Each visible child must lie wholly inside the panel's local bounds.
            EXPECT_TRUE (p.getLocalBounds().contains (shown[i]->getBounds())) << "model " << model << ", child " << i;

            // Starting at j = i + 1 compares each pair of visible children exactly once; touching
            // edges do not count as intersecting.
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                    << "model " << model << ": " << shown[i]->getBounds().toString()
                    << " overlaps " << shown[j]->getBounds().toString();

            // The dynamic_cast picks out the captions among the visible children, so their height
            // can be checked against their font.
            if (auto* caption = dynamic_cast<juce::Label*> (shown[i]))
            {
                EXPECT_GE ((float) caption->getHeight(), caption->getFont().getHeight())
                    << "model " << model << ", caption " << caption->getText();
            }
        }
    }
}

// Instantiates both FilterPanelLayout tests once for each of the four entries in layouts.
INSTANTIATE_TEST_SUITE_P (FourScales, FilterPanelLayout, ::testing::ValuesIn (layouts));

TEST_F (FilterPanelTest, ShowsTheParametersModelAndTypeWithinOneTick)
{
    // Before any write or tick the panel shows model 0 and type 0.
    expectShows (0, 0);

    // Every model follows every other one at least once.
    for (const auto& [model, type] : { std::pair (3, 2), std::pair (1, 1), std::pair (2, 0), std::pair (0, 2),
                                      std::pair (2, 1), std::pair (3, 0), std::pair (0, 1), std::pair (1, 2) })
    {
        setChoice ("filterModel", model);
        setChoice ("filterType", type);
        // One direct tick must be enough for the panel to follow both writes.
        panel().timerCallback();
        expectShows (model, type);
    }
}

TEST_F (FilterPanelTest, HiddenTypeButtonsFollowTheTypeWhileSemIsShown)
{
    // Model 3 hides the type buttons; the type written while it shows must still select type 2 on
    // them.
    setChoice ("filterModel", 3);
    panel().timerCallback();
    setChoice ("filterType", 2);
    panel().timerCallback();
    expectShows (3, 2);

    setChoice ("filterModel", 0);
    panel().timerCallback();
    // After switching back to model 0, type 2 is already shown as selected, with no further type
    // write.
    expectShows (0, 2);
}

TEST_F (FilterPanelTest, SelectorClicksWriteTheParameterAtOnceWithoutAGesture)
{
    GestureCounter counter;
    auto* model = processor->apvts.getParameter ("filterModel");
    auto* type = processor->apvts.getParameter ("filterType");
    // Registered before any click, so every gesture a click might start is counted.
    model->addListener (&counter);
    type->addListener (&counter);

    for (const auto& [m, t] : { std::pair (2, 1), std::pair (1, 2), std::pair (3, 0), std::pair (0, 2) })
    {
        ASSERT_TRUE (modelButton (m).onClick != nullptr);
        // Calls onClick directly, so the test needs no mouse events.
        modelButton (m).onClick();
        // Read straight after the click with no tick, so the click itself sets the host value.
        EXPECT_EQ (hostIndex ("filterModel"), m);

        ASSERT_TRUE (typeButton (t).onClick != nullptr);
        typeButton (t).onClick();
        EXPECT_EQ (hostIndex ("filterType"), t);

        // Also without a tick: the click updates the panel's display at once.
        expectShows (m, t);
        // A selector click must not toggle the button's own state; the colours alone show the
        // selection.
        EXPECT_FALSE (modelButton (m).getClickingTogglesState());
        EXPECT_FALSE (typeButton (t).getClickingTogglesState());
    }

    // The selected button again writes the same value and leaves everything as it is.
    modelButton (0).onClick();
    EXPECT_EQ (hostIndex ("filterModel"), 0);
    expectShows (0, 2);

    EXPECT_EQ (counter.gestures, 0);
    // The counter is a local object, so it is removed before it goes out of scope while the
    // parameters live on.
    model->removeListener (&counter);
    type->removeListener (&counter);
}

TEST_F (FilterPanelTest, NonFiniteSelectorValuesCountAsTheDefaults)
{
    setChoice ("filterModel", 2);
    setChoice ("filterType", 1);
    panel().timerCallback();
    // Starts away from the defaults, so the 0, 0 expected after each broken store proves that the
    // panel actually changed.
    expectShows (2, 1);

    for (const auto broken : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() })
    {
        // store writes the raw atomic value directly and bypasses the parameter object, as a
        // corrupt value could arrive.
        processor->apvts.getRawParameterValue ("filterModel")->store (broken);
        processor->apvts.getRawParameterValue ("filterType")->store (broken);
        panel().timerCallback();
        // NaN and both infinities must each read as model 0 and type 0.
        expectShows (0, 0);

        // Sets valid non-default values again, so the next broken value starts from a state that
        // differs from the defaults.
        setChoice ("filterModel", 3);
        setChoice ("filterType", 2);
        panel().timerCallback();
        expectShows (3, 2);
    }
}

TEST_F (FilterPanelTest, ControlsFollowTheirParameters)
{
    // Values are plain, so each knob must show the same plain number and not a normalized one.
    setPlain (*processor, "cutoff", 2500.0f);
    setPlain (*processor, "resonance", 0.25f);
    setPlain (*processor, "keyTrack", 40.0f);
    setPlain (*processor, "drive", 12.0f);
    setPlain (*processor, "mix", 75.0f);
    setPlain (*processor, "arpColor", -0.5f);
    setPlain (*processor, "ms20HpCutoff", 300.0f);
    setPlain (*processor, "ms20LpCutoff", 5000.0f);
    setPlain (*processor, "semModeMorph", 0.3f);
    setPlain (*processor, "semBpLevel", 0.6f);
    setPlain (*processor, "moogCompensate", 1.0f);
    setPlain (*processor, "ms20ResMode", 1.0f);
    setPlain (*processor, "ms20Character", 1.0f);

    const auto controls = FilterPanelTestAccess::labelledControls (panel());
    const std::pair<size_t, double> knobValues[] = { { 0, 2500.0 }, { 1, 0.25 }, { 2, 40.0 }, { 3, 12.0 }, { 4, 75.0 },
                                                     { 5, -0.5 },   { 6, 300.0 }, { 7, 5000.0 }, { 10, 0.3 }, { 11, 0.6 } };

    for (const auto& [index, value] : knobValues)
    {
        // Entries 0 to 7, 10 and 11 must be sliders; the cast fails for a combo box.
        auto* knob = dynamic_cast<juce::Slider*> (controls[index].first);
        ASSERT_NE (knob, nullptr);
        EXPECT_NEAR (knob->getValue(), value, 1.0e-3) << controls[index].second->getText();
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    }

    // moogCompensate at 1.0 must switch the toggle on.
    EXPECT_TRUE (FilterPanelTestAccess::compensateButton (panel()).getToggleState());

    const std::pair<size_t, juce::StringArray> boxes[] = { { 8, { "Shared", "Split" } }, { 9, { "Early", "Later" } } };

    for (const auto& [index, items] : boxes)
    {
        auto* box = dynamic_cast<juce::ComboBox*> (controls[index].first);
        ASSERT_NE (box, nullptr);
        ASSERT_EQ (box->getNumItems(), 2);
        EXPECT_EQ (box->getItemText (0), items[0]);
        EXPECT_EQ (box->getItemText (1), items[1]);
        // Item IDs start at 1, so the plain choice 1.0 written above must select ID 2.
        EXPECT_EQ (box->getItemId (0), 1);
        EXPECT_EQ (box->getSelectedId(), 2) << controls[index].second->getText();
    }

    const juce::StringArray captions { "Cutoff", "Resonance", "Key Track", "Drive", "Mix", "Color", "HP Cutoff",
                                       "LP Cutoff", "Res Mode", "Character", "Mode Morph", "BP Level" };

    // labelledControls must return the captions in the same order as this list.
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ (controls[i].second->getText(), captions[(int) i]);

    auto& compensate = FilterPanelTestAccess::compensateButton (panel());
    EXPECT_EQ (compensate.getButtonText(), "Compensate");
    EXPECT_EQ (compensate.findColour (juce::ToggleButton::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (compensate.findColour (juce::ToggleButton::tickColourId).getARGB(), accent);
}
