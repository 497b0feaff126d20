/*
 * Tests the editor's two LFO panels: where the controls and the waveform preview sit at four
 * scales, how the sync division box swaps with the Rate knob, that each control writes only its
 * own parameter and follows parameter changes, and how the preview and its playhead are drawn and
 * advanced. LFOPanelTestAccess exposes private controls and the preview clock, so a test can seed
 * lastTickMs and previewPhase and call advancePreview with a chosen millisecond time instead of
 * waiting on a timer. Each call to Access::preview builds a new preview for the panel's current
 * preview box.
 */
#include "EditorFixture.h"
#include "LayoutChecks.h"
#include "ParameterChanges.h"

#include "SetParameter.h"
#include "editor/PanelStyle.h"

#include <limits>

/** Reaches an LFO panel's controls and its preview clock. */
struct LFOPanelTestAccess
{
    // Each accessor returns a reference to a private member, so tests both read the controls and
    // drive them.
    static juce::Slider& rateKnob (LFOPanel& p)        { return p.rateKnob; }
    static juce::Slider& depthKnob (LFOPanel& p)       { return p.depthKnob; }
    static juce::Slider& phaseKnob (LFOPanel& p)       { return p.phaseKnob; }
    static juce::Label& rateLabel (LFOPanel& p)        { return p.rateLabel; }
    static juce::Label& depthLabel (LFOPanel& p)       { return p.depthLabel; }
    static juce::Label& phaseLabel (LFOPanel& p)       { return p.phaseLabel; }
    static juce::ComboBox& shapeBox (LFOPanel& p)      { return p.shapeBox; }
    static juce::Label& shapeLabel (LFOPanel& p)       { return p.shapeLabel; }
    static juce::ToggleButton& syncButton (LFOPanel& p) { return p.syncButton; }
    static juce::ComboBox& syncDivBox (LFOPanel& p)    { return p.syncDivBox; }

    static juce::Rectangle<float> previewBox (LFOPanel& p) { return p.getPreviewBox(); }
    // Returned by value and built fresh from getPreviewBox, so it uses the parameter values set
    // before the call.
    static LFOWaveformPreview preview (LFOPanel& p)       { return p.createWaveformPreview (p.getPreviewBox()); }
    // A reference, so a test can reset the phase before a tick.
    static float& previewPhase (LFOPanel& p)               { return p.previewPhase; }
    // A reference, so a test can choose the previous tick time, including one just before the
    // 32-bit counter wraps.
    static juce::uint32& lastTickMs (LFOPanel& p)          { return p.lastTickMs; }
    // Advances the playhead as a timer tick at nowMs would.
    static void tick (LFOPanel& p, juce::uint32 nowMs)     { p.advancePreview (nowMs); }
    static void drawPreview (LFOPanel& p, juce::Graphics& g) { p.drawWaveformPreview (g, p.getPreviewBox()); }
};

using Access = LFOPanelTestAccess;

namespace
{
    using Rect = juce::Rectangle<int>;
    using FRect = juce::Rectangle<float>;

    struct LFOLayout
    {
        int scaleIndex;
        Rect panel, rateKnob, syncDivBox, rateLabel, shapeBox, shapeLabel, depthKnob, depthLabel, phaseKnob, phaseLabel, syncButton;
        // Floats because the preview box has fractional edges at some scales, such as y 122.4 and
        // height 57.6 at 100 %.
        FRect previewBox;
    };

    // 100 % is the worked example; 125 % and 150 % follow the same arithmetic. At 80 % the full-size
    // row would cut the captions to 8 pixels and lie under the preview, so the knobs shrink to 50
    // with 16-pixel captions under them, the preview takes y 106 to 142, the division box keeps its
    // 64 pixels centred on the Rate knob and the shape box stops 2 pixels short of its neighbours.
    const LFOLayout layouts[] {
        { 0, { 0, 0, 298, 154 }, { 18, 36, 50, 50 }, { 11, 48, 64, 26 }, { 8, 86, 70, 16 }, { 77, 48, 79, 26 },
             { 78, 86, 70, 16 }, { 158, 36, 50, 50 }, { 148, 86, 70, 16 }, { 228, 36, 50, 50 }, { 218, 86, 70, 16 },
             { 222, 6, 68, 24 }, { 12.0f, 106.0f, 274.0f, 36.0f } },
        { 1, { 0, 0, 372, 192 }, { 20, 36, 64, 64 }, { 20, 55, 64, 26 }, { 8, 100, 89, 16 }, { 90, 55, 104, 26 },
             { 97, 100, 89, 16 }, { 198, 36, 64, 64 }, { 186, 100, 89, 16 }, { 287, 36, 64, 64 }, { 275, 100, 89, 16 },
             { 296, 6, 68, 24 }, { 12.0f, 122.4f, 348.0f, 57.6f } },
        { 2, { 0, 0, 465, 240 }, { 32, 36, 64, 64 }, { 32, 55, 64, 26 }, { 8, 100, 112, 16 }, { 122, 55, 108, 26 },
             { 120, 100, 112, 16 }, { 256, 36, 64, 64 }, { 232, 100, 112, 16 }, { 368, 36, 64, 64 }, { 344, 100, 112, 16 },
             { 389, 6, 68, 24 }, { 12.0f, 156.0f, 441.0f, 72.0f } },
        { 3, { 0, 0, 558, 288 }, { 43, 36, 64, 64 }, { 43, 55, 64, 26 }, { 8, 100, 135, 16 }, { 145, 55, 131, 26 },
             { 143, 100, 135, 16 }, { 313, 36, 64, 64 }, { 278, 100, 135, 16 }, { 448, 36, 64, 64 }, { 413, 100, 135, 16 },
             { 482, 6, 68, 24 }, { 12.0f, 189.6f, 534.0f, 86.4f } },
    };

    // Names each instance by its scale label in GoogleTest output.
    void PrintTo (const LFOLayout& layout, std::ostream* os)
    {
        *os << scaleLabel (layout.scaleIndex);
    }

    // Compares each float edge within 1e-3, since values such as 122.4 are not exact in float.
    void expectNear (FRect actual, FRect expected)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f);
        EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f);
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f);
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f);
    }
}

class LFOPanelLayout : public EditorFixture, public ::testing::WithParamInterface<LFOLayout> {};

TEST_P (LFOPanelLayout, PlacesControlsAndPreviewAtEveryScale)
{
    const auto& expected = GetParam();
    setScaleIndex (expected.scaleIndex);
    auto& p = EditorTestAccess::lfo2Panel (*editor);

    // An assert, since every expected rectangle is relative to this panel size.
    ASSERT_EQ (p.getLocalBounds(), expected.panel);
    EXPECT_EQ (Access::rateKnob (p).getBounds(), expected.rateKnob);
    EXPECT_EQ (Access::syncDivBox (p).getBounds(), expected.syncDivBox);
    EXPECT_EQ (Access::rateLabel (p).getBounds(), expected.rateLabel);
    EXPECT_EQ (Access::shapeBox (p).getBounds(), expected.shapeBox);
    EXPECT_EQ (Access::shapeLabel (p).getBounds(), expected.shapeLabel);
    EXPECT_EQ (Access::depthKnob (p).getBounds(), expected.depthKnob);
    EXPECT_EQ (Access::depthLabel (p).getBounds(), expected.depthLabel);
    EXPECT_EQ (Access::phaseKnob (p).getBounds(), expected.phaseKnob);
    EXPECT_EQ (Access::phaseLabel (p).getBounds(), expected.phaseLabel);
    EXPECT_EQ (Access::syncButton (p).getBounds(), expected.syncButton);
    expectNear (Access::previewBox (p), expected.previewBox);

    // Whichever of Rate knob and division box shows, nothing overlaps and no caption is cut.
    for (auto* rateControl : std::initializer_list<juce::Component*> { &Access::rateKnob (p), &Access::syncDivBox (p) })
    {
        // The Rate knob and the division box share one spot and take turns, so each is checked
        // against all the other controls and the preview.
        expectNoOverlaps ({ areaOf ("rate control", *rateControl), areaOf ("Rate caption", Access::rateLabel (p)),
                            areaOf ("shape box", Access::shapeBox (p)), areaOf ("Shape caption", Access::shapeLabel (p)),
                            areaOf ("depth knob", Access::depthKnob (p)), areaOf ("Depth caption", Access::depthLabel (p)),
                            areaOf ("phase knob", Access::phaseKnob (p)), areaOf ("Phase caption", Access::phaseLabel (p)),
                            areaOf ("sync button", Access::syncButton (p)), { "preview", Access::previewBox (p) } });
    }

    // The captions are 16 high at 80 %, so this holds only while they are at least the caption
    // font's height.
    for (auto* caption : { &Access::rateLabel (p), &Access::shapeLabel (p), &Access::depthLabel (p), &Access::phaseLabel (p) })
        EXPECT_GE ((float) caption->getHeight(), PanelStyle::captionFontHeight) << caption->getText();
}

// scaleName names each instance after its scale.
INSTANTIATE_TEST_SUITE_P (FourScales, LFOPanelLayout, ::testing::ValuesIn (layouts), scaleName<LFOLayout>);

class LFOPanelTest : public EditorFixture
{
protected:
    LFOPanel& lfo1() { return EditorTestAccess::lfo1Panel (*editor); }
    LFOPanel& lfo2() { return EditorTestAccess::lfo2Panel (*editor); }

    // Both helpers check the knob, its caption and the box together, so a mixed state fails both.
    static bool showsRate (LFOPanel& p)
    {
        return Access::rateKnob (p).isVisible() && Access::rateLabel (p).isVisible() && ! Access::syncDivBox (p).isVisible();
    }

    static bool showsDivision (LFOPanel& p)
    {
        return ! Access::rateKnob (p).isVisible() && ! Access::rateLabel (p).isVisible() && Access::syncDivBox (p).isVisible();
    }
};

TEST_F (LFOPanelTest, SyncShowsTheDivisionBoxInPlaceOfTheRateKnobWhoeverChangesIt)
{
    EXPECT_TRUE (showsRate (lfo1()));

    // The click writes lfo1Sync at once and swaps the controls without a tick.
    clickToggle (Access::syncButton (lfo1()));
    EXPECT_TRUE (showsDivision (lfo1()));
    EXPECT_EQ (processor->apvts.getRawParameterValue ("lfo1Sync")->load(), 1.0f);
    // LFO 2's panel must ignore LFO 1's sync.
    EXPECT_TRUE (showsRate (lfo2()));

    clickToggle (Access::syncButton (lfo1()));
    EXPECT_TRUE (showsRate (lfo1()));

    // A host or a preset sets the parameter: the panel follows within the same call.
    setPlain (*processor, "lfo2Sync", 1.0f);
    // A parameter write from outside the panel must swap the controls during the setPlain call.
    EXPECT_TRUE (showsDivision (lfo2()));
    EXPECT_TRUE (showsRate (lfo1()));

    setPlain (*processor, "lfo2Sync", 0.0f);
    EXPECT_TRUE (showsRate (lfo2()));
}

TEST_F (LFOPanelTest, AnEditorOpenedWhileSyncIsOnShowsTheDivisionBox)
{
    // The editor is destroyed first, so the new one reads sync as already on when it is built.
    editor.reset();
    setPlain (*processor, "lfo1Sync", 1.0f);
    // createEditor returns the base editor type, so the result is cast to the concrete editor the
    // fixture holds.
    editor.reset (dynamic_cast<VelafonAudioProcessorEditor*> (processor->createEditor()));

    EXPECT_TRUE (showsDivision (lfo1()));
    EXPECT_TRUE (showsRate (lfo2()));
}

TEST_F (LFOPanelTest, EachControlChangesExactlyItsOwnParameter)
{
    struct Move { const char* suffix; std::function<void (LFOPanel&)> move; float expected; };

    // Combo box IDs are index + 1, so shape ID 6 stores 5 and division ID 3 stores 2; the sync
    // click stores 1.
    const Move moves[] {
        { "Rate",    [] (LFOPanel& p) { Access::rateKnob (p).setValue (5.0, juce::sendNotificationSync); },    5.0f },
        { "Depth",   [] (LFOPanel& p) { Access::depthKnob (p).setValue (0.25, juce::sendNotificationSync); },  0.25f },
        { "Phase",   [] (LFOPanel& p) { Access::phaseKnob (p).setValue (90.0, juce::sendNotificationSync); },  90.0f },
        { "Shape",   [] (LFOPanel& p) { Access::shapeBox (p).setSelectedId (6, juce::sendNotificationSync); }, 5.0f },
        { "SyncDiv", [] (LFOPanel& p) { Access::syncDivBox (p).setSelectedId (3, juce::sendNotificationSync); }, 2.0f },
        { "Sync",    [] (LFOPanel& p) { clickToggle (Access::syncButton (p)); },                                1.0f },
    };

    for (auto* prefix : { "lfo1", "lfo2" })
    {
        // Runs the same moves on each panel with that panel's parameter prefix.
        auto& panel = juce::String (prefix) == "lfo1" ? lfo1() : lfo2();

        for (const auto& m : moves)
        {
            const auto id = juce::String (prefix) + m.suffix;
            // changedParameters lists the IDs changed while the move runs; it must be exactly this
            // control's one.
            EXPECT_EQ (changedParameters (*processor, [&] { m.move (panel); }), juce::StringArray (id)) << id;
            EXPECT_NEAR (processor->apvts.getRawParameterValue (id)->load(), m.expected, 1.0e-4f) << id;
        }
    }
}

TEST_F (LFOPanelTest, ParameterChangesMoveTheControls)
{
    // Only lfo2 is changed, so the lfo1 checks below also prove that the two panels do not share
    // state.
    setPlain (*processor, "lfo2Rate", 2.5f);
    setPlain (*processor, "lfo2Depth", 0.4f);
    setPlain (*processor, "lfo2Phase", 180.0f);
    setPlain (*processor, "lfo2Shape", 4.0f);
    setPlain (*processor, "lfo2SyncDiv", 11.0f);

    EXPECT_NEAR (Access::rateKnob (lfo2()).getValue(), 2.5, 1.0e-4);
    EXPECT_NEAR (Access::depthKnob (lfo2()).getValue(), 0.4, 1.0e-4);
    EXPECT_NEAR (Access::phaseKnob (lfo2()).getValue(), 180.0, 1.0e-3);
    // Plain choice 4 must select the item text S&H, and division 11 the item 4/1.
    EXPECT_EQ (Access::shapeBox (lfo2()).getText(), "S&H");
    EXPECT_EQ (Access::syncDivBox (lfo2()).getText(), "4/1");

    // lfo1 stays at its defaults: rate 1, Sine shape and a 1/4 division.
    EXPECT_NEAR (Access::rateKnob (lfo1()).getValue(), 1.0, 1.0e-4);
    EXPECT_EQ (Access::shapeBox (lfo1()).getText(), "Sine");
    EXPECT_EQ (Access::syncDivBox (lfo1()).getText(), "1/4");
}

TEST_F (LFOPanelTest, PreviewFollowsTheControlsAndItsPlayheadTheElapsedTime)
{
    setPlain (*processor, "lfo1Shape", 0.0f);
    setPlain (*processor, "lfo1Depth", 0.5f);
    setPlain (*processor, "lfo1Phase", 90.0f);
    auto& p = lfo1();

    // The 372 by 192 panel's box (12, 122.4, 348, 57.6): inner x 20 to 352, centre 151.2.
    const auto half = 22.8f;
    // Depth maps onto 0.12 to 1 of the half height, so depth 0.5 gives 0.56 * 22.8 = 12.768.
    const auto amp = (0.5f * 0.88f + 0.12f) * half;
    // The box's top 122.4 plus a 6-pixel inset gives 128.4, and half the inner height of 45.6 is
    // 22.8, so the centre line is at 151.2.
    const auto centre = 128.4f + half;

    const auto preview = Access::preview (p);
    // The centre row is 151.2 truncated to an int.
    EXPECT_EQ (preview.getCentreLineRow(), 151);
    const auto curve = preview.createCurve().getBounds();
    EXPECT_NEAR (curve.getY(), centre - amp, 1.0e-3f);
    // The curve spans 151.2 ± 12.768, from 138.432 to 163.968.
    EXPECT_NEAR (curve.getBottom(), centre + amp, 1.0e-3f);
    // The inner width 352 - 20 = 332 is one whole cycle.
    EXPECT_NEAR (curve.getWidth(), 332.0f, 1.0e-3f);

    // 200 ms before the millisecond counter wraps to 300 ms after: half a cycle at 1 Hz.
    Access::lastTickMs (p) = 0xffffff38u;
    // Elapsed time is 300 - 0xffffff38 in unsigned 32-bit arithmetic, which wraps to 500 ms.
    Access::tick (p, 300u);
    EXPECT_NEAR (Access::previewPhase (p), 0.5f, 1.0e-5f);
    // The stored time moves to the new tick, so the next tick measures from 300.
    EXPECT_EQ (Access::lastTickMs (p), 300u);

    const auto playhead = Access::preview (p).getPlayheadPoint (Access::previewPhase (p));
    // Phase 0.5 puts the playhead halfway along the 332-pixel cycle: 20 + 166 = 186.
    EXPECT_NEAR (playhead.x, 20.0f + 166.0f, 1.0e-3f);
    // At this phase the playhead sits at the curve's lower edge, centre + amp.
    EXPECT_NEAR (playhead.y, centre + amp, 1.0e-3f);
}

TEST_F (LFOPanelTest, PlayheadRateIsHalfAHertzWhenSyncedElseTheRateWithinLimits)
{
    struct Case { float rate; bool sync; juce::uint32 elapsedMs; float expected; };

    const Case cases[] {
        { 20.0f, false, 100u,  0.8f },   // 8 sweeps a second at most
        { 0.01f, false, 1000u, 0.02f },  // one in 50 seconds at least
        { 3.0f,  false, 100u,  0.3f },
        { 20.0f, true,  1000u, 0.5f },   // 2 seconds a sweep, whatever the division
    };

    auto& p = lfo1();

    for (const auto& c : cases)
    {
        setPlain (*processor, "lfo1Rate", c.rate);
        setPlain (*processor, "lfo1Sync", c.sync ? 1.0f : 0.0f);
        // Phase and clock are reset for each case, so only elapsedMs sets the result; 0.8 in 100
        // ms is 8 cycles a second.
        Access::previewPhase (p) = 0.0f;
        Access::lastTickMs (p) = 5000u;
        Access::tick (p, 5000u + c.elapsedMs);
        EXPECT_NEAR (Access::previewPhase (p), c.expected, 1.0e-5f) << c.rate << (c.sync ? " synced" : "");
    }
}

TEST_F (LFOPanelTest, NonFiniteControlValuesPreviewAsTheParameterDefaults)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    auto& p = lfo1();

    // What a host or a damaged preset can store: the attachments hand it on to the controls.
    setPlain (*processor, "lfo1Shape", 2.0f);
    // Shape is first moved to 2, so a preview that falls back to Sine shows the default and not
    // the stored shape.
    for (auto* id : { "lfo1Shape", "lfo1Depth", "lfo1Phase", "lfo1Rate" })
        processor->apvts.getParameter (id)->setValueNotifyingHost (nan);

    // These preconditions prove that the NaN really reached the knobs, so the preview has to cope
    // with it.
    ASSERT_TRUE (std::isnan (Access::depthKnob (p).getValue()));
    ASSERT_TRUE (std::isnan (Access::phaseKnob (p).getValue()));
    ASSERT_TRUE (std::isnan (Access::rateKnob (p).getValue()));

    // Sine, depth 1, phase 0: extremes at the full half height of 22.8 around 151.2.
    const auto preview = Access::preview (p);
    const auto curve = preview.createCurve();
    const auto bounds = curve.getBounds();
    // Default depth 1 gives (0.88 + 0.12) * 22.8, the full half height, on both sides.
    EXPECT_NEAR (bounds.getY(), 151.2f - 22.8f, 1.0e-3f);
    EXPECT_NEAR (bounds.getBottom(), 151.2f + 22.8f, 1.0e-3f);
    // At the path's start the curve is on the centre line, as a sine at the default phase 0 would
    // be.
    EXPECT_NEAR (curve.getPointAlongPath (0.0f).y, 151.2f, 1.0e-3f);

    // The playhead runs at the default 1 Hz.
    Access::lastTickMs (p) = 0u;
    // 250 ms at the default 1 Hz is a quarter cycle.
    Access::tick (p, 250u);
    EXPECT_NEAR (Access::previewPhase (p), 0.25f, 1.0e-5f);

    // No NaN reaches a path point (the sanitizer build stops on one inside the renderer).
    juce::Image image (juce::Image::ARGB, p.getWidth(), p.getHeight(), true);
    juce::Graphics g (image);
    // No expectation follows this call: drawing into the cleared, panel-sized image must simply
    // finish.
    Access::drawPreview (p, g);
}
