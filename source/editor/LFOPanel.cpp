#include "editor/LFOPanel.h"

#include "editor/PanelStyle.h"

#include <cmath>

namespace
{
    constexpr int fullKnobSize = 64;
    constexpr int boxHeight = 26;
    constexpr int minShapeBoxWidth = 104;

    // Used where the full-size row would cut the captions or put the preview over them.
    constexpr int compactCaptionHeight = 16;
    constexpr int compactPreviewGap = 4;
    constexpr int compactMinPreviewHeight = 36;

    /** The vertical layout shared by resized() and paint(). */
    struct Rows
    {
        int top, knobSize, knobY, rowHeight, captionY, captionHeight;
        juce::Rectangle<float> previewBox;
    };

    Rows computeRows (int width, int height)
    {
        const auto w = (float) width;
        const auto h = (float) height;

        auto b = juce::jmax (height - 16, 0);
        const auto titleStrip = juce::jmin (b, 28);
        b -= titleStrip;
        const auto top = 8 + titleStrip;
        b -= juce::jmin ((int) ((float) b * 0.35f), b);

        const auto r = juce::jmin (b, 84);
        const auto k = juce::jmin (r, fullKnobSize);
        const auto l = juce::jmin (r - k, 16);

        const auto o = juce::jmax (h - 24.0f, 0.0f);
        const auto p = juce::jmin (o, 0.3f * h);
        const juce::Rectangle<float> previewBox (12.0f, 12.0f + o - p, juce::jmax (w - 24.0f, 0.0f), p);

        if ((float) l >= PanelStyle::captionFontHeight && previewBox.getY() >= (float) (top + k + l))
            return { top, fullKnobSize, top + (k - fullKnobSize) / 2, k, top + k, l, previewBox };

        // Too short for that: smaller knobs with full-height captions right under them, and a
        // shorter preview below, so that nothing overlaps.
        const auto bottom = height - 12;
        const auto knob = juce::jlimit (0, fullKnobSize,
                                        bottom - top - compactCaptionHeight - compactPreviewGap - compactMinPreviewHeight);
        const auto previewTop = top + knob + compactCaptionHeight + compactPreviewGap;

        return { top, knob, top, knob, top + knob, compactCaptionHeight,
                 { 12.0f, (float) previewTop, juce::jmax (w - 24.0f, 0.0f), (float) juce::jmax (bottom - previewTop, 0) } };
    }

    /** A knob's value, or its parameter's default when the value is not a finite number. */
    float finiteValueOf (const juce::Slider& knob)
    {
        const auto value = knob.getValue();
        return (float) (std::isfinite (value) ? value : knob.getDoubleClickReturnValue());
    }
} // namespace

LFOPanel::LFOPanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& idPrefix, const juce::String& title)
    : panelTitle (title)
{
    setupKnob (*this, rateKnob, rateLabel, "Rate");
    setupKnob (*this, depthKnob, depthLabel, "Depth");
    setupKnob (*this, phaseKnob, phaseLabel, "Phase");

    shapeBox.addItemList ({ "Sine", "Triangle", "Saw", "Square", "S&H", "Smooth Random" }, 1);
    addAndMakeVisible (shapeBox);

    shapeLabel.setText ("Shape", juce::dontSendNotification);
    shapeLabel.setJustificationType (juce::Justification::centred);
    shapeLabel.setFont (juce::Font (PanelStyle::captionFontHeight, juce::Font::bold));
    shapeLabel.setColour (juce::Label::textColourId, juce::Colour (PanelStyle::captionColour));
    addAndMakeVisible (shapeLabel);

    syncButton.setButtonText ("Sync");
    addAndMakeVisible (syncButton);

    syncDivBox.addItemList ({ "1/64", "1/32", "1/16T", "1/16", "1/8T", "1/8", "1/4T", "1/4", "1/2", "1/1", "2/1", "4/1" }, 1);
    addChildComponent (syncDivBox);

    rateAttachment = std::make_unique<SliderAttachment> (apvts, idPrefix + "Rate", rateKnob);
    depthAttachment = std::make_unique<SliderAttachment> (apvts, idPrefix + "Depth", depthKnob);
    phaseAttachment = std::make_unique<SliderAttachment> (apvts, idPrefix + "Phase", phaseKnob);
    shapeAttachment = std::make_unique<ComboBoxAttachment> (apvts, idPrefix + "Shape", shapeBox);
    syncDivAttachment = std::make_unique<ComboBoxAttachment> (apvts, idPrefix + "SyncDiv", syncDivBox);
    syncAttachment = std::make_unique<ButtonAttachment> (apvts, idPrefix + "Sync", syncButton);

    // The attachment sets the toggle with a synchronous click, so host and preset changes come here too.
    syncButton.onClick = [this] { updateSyncVisibility(); };
    shapeBox.onChange = [this] { repaint(); };
    depthKnob.onValueChange = [this] { repaint(); };
    phaseKnob.onValueChange = [this] { repaint(); };

    updateSyncVisibility();

    lastTickMs = juce::Time::getMillisecondCounter();
    startTimer (33);
}

LFOPanel::~LFOPanel() = default;

void LFOPanel::updateSyncVisibility()
{
    const auto synced = syncButton.getToggleState();
    syncDivBox.setVisible (synced);
    rateKnob.setVisible (! synced);
    rateLabel.setVisible (! synced);
}

void LFOPanel::paint (juce::Graphics& g)
{
    drawPanelCard (g, getWidth(), getHeight(), panelTitle.toUpperCase());
    drawWaveformPreview (g, getPreviewBox());
}

void LFOPanel::resized()
{
    const auto width = getWidth();
    const auto rows = computeRows (width, getHeight());
    const auto k = rows.knobSize;

    const auto a = juce::jmax (width - 16, 0);
    const auto q = a / 4;
    const auto c1 = juce::jmin (a, q);
    const auto c2 = juce::jmin (a - c1, q);
    const auto c3 = juce::jmin (a - c1 - c2, q);
    const auto c4 = juce::jmin (a - c1 - c2 - c3, q);
    const auto x1 = 8;
    const auto x2 = x1 + c1;
    const auto x3 = x2 + c2;
    const auto x4 = x3 + c3;

    rateKnob.setBounds (x1 + (c1 - k) / 2, rows.knobY, k, k);
    rateLabel.setBounds (x1, rows.captionY, c1, rows.captionHeight);

    // Centred on the Rate knob; it keeps its full width when the knobs are smaller than it.
    const auto divWidth = juce::jmin (fullKnobSize, c1);
    const auto divX = x1 + (c1 - divWidth) / 2;
    syncDivBox.setBounds (divX, rows.knobY + (k - boxHeight) / 2, divWidth, boxHeight);

    // Centred in its column and at least 104 wide, overhanging a narrow column, but always
    // 2 pixels clear of the division box and the Depth knob beside it.
    const auto depthX = x3 + (c3 - k) / 2;
    const auto shapeWidth = juce::jmax (q - 4, minShapeBoxWidth);
    const auto shapeLeft = juce::jmax (x2 + (c2 - shapeWidth) / 2, divX + divWidth + 2);
    const auto shapeRight = juce::jmin (x2 + (c2 - shapeWidth) / 2 + shapeWidth, depthX - 2);
    shapeBox.setBounds (shapeLeft, rows.top + (rows.rowHeight - boxHeight) / 2,
                        juce::jmax (shapeRight - shapeLeft, 0), boxHeight);
    shapeLabel.setBounds (x2, rows.captionY, c2, rows.captionHeight);

    depthKnob.setBounds (depthX, rows.knobY, k, k);
    depthLabel.setBounds (x3, rows.captionY, c3, rows.captionHeight);

    phaseKnob.setBounds (x4 + (c4 - k) / 2, rows.knobY, k, k);
    phaseLabel.setBounds (x4, rows.captionY, c4, rows.captionHeight);

    syncButton.setBounds (width - 76, 6, 68, 24);
}

juce::Rectangle<float> LFOPanel::getPreviewBox() const
{
    return computeRows (getWidth(), getHeight()).previewBox;
}

LFOWaveformPreview LFOPanel::createWaveformPreview (juce::Rectangle<float> box) const
{
    // Non-finite values (a host or a damaged preset can store them) count as the parameter's default.
    const auto shape = juce::jmax (shapeBox.getSelectedItemIndex(), 0);
    const auto depth = juce::jlimit (0.0f, 1.0f, finiteValueOf (depthKnob));
    const auto phaseOffset = finiteValueOf (phaseKnob) / 360.0f;

    return { box, shape, depth, phaseOffset };
}

void LFOPanel::drawWaveformPreview (juce::Graphics& g, juce::Rectangle<float> box) const
{
    createWaveformPreview (box).draw (g, previewPhase);
}

void LFOPanel::timerCallback()
{
    advancePreview (juce::Time::getMillisecondCounter());
}

void LFOPanel::advancePreview (juce::uint32 nowMs)
{
    // The preview shows the shape at an easy pace: 2 s per sweep when synced, whatever the tempo.
    float rate = 0.5f;

    if (! syncButton.getToggleState())
    {
        const auto r = finiteValueOf (rateKnob);
        rate = r < 0.02f ? 0.02f : juce::jmin (r, 8.0f);
    }

    previewPhase = LFOWaveformPreview::advancePlayhead (previewPhase, rate, lastTickMs, nowMs);
    lastTickMs = nowMs;
    repaint();
}
