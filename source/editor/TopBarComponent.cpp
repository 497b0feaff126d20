/*
 * Lays out and paints the top strip: preset navigation and scale controls in the left third, the
 * title in the middle and two level meters on the right. The buttons and the preset box only
 * forward to the owner's callbacks, and the scale box is bound to the uiScale parameter. Peaks
 * arrive through atomics in setLevels. A 33 ms timer eases the shown levels towards those peaks
 * and repaints, so paint reads only the eased values. resized sizes the scale controls to fit
 * their text first and lets the preset box take what is left.
 */
#include "editor/TopBarComponent.h"

#include "editor/PanelStyle.h"

#include <cmath>

namespace
{
    constexpr juce::uint32 barFill = 0xb80a0a0c;
    constexpr juce::uint32 barOutline = 0x24ffffff;
    constexpr juce::uint32 mutedText = 0xff878e9c;
    constexpr float barCornerSize = 16.0f;

    // Fixed widths of the left-third controls, laid out in this order by resized.
    constexpr int prevWidth = 28, presetWidth = 170, nextWidth = 28, saveWidth = 48, gapWidth = 8;
    // Minimum widths for the scale caption and box; resized widens them if their text needs more.
    constexpr int scaleLabelWidth = 36, scaleBoxWidth = 80;

    // Width a line of text needs to be drawn whole: fitted text may squeeze a line down to this
    // share of its width before it cuts it short with an ellipsis.
    int squeezedTextWidth (const juce::Font& font, const juce::String& text)
    {
        // Floors the squeezed width and adds one pixel, so rounding never leaves the space a
        // fraction too narrow.
        return (int) std::floor (font.getStringWidthFloat (text) * juce::Font::getDefaultMinimumHorizontalScaleFactor()) + 1;
    }

    int widthToShowWhole (juce::Label& label)
    {
        const auto border = label.getBorderSize();
        const auto font = label.getLookAndFeel().getLabelFont (label);
        return squeezedTextWidth (font, label.getText()) + border.getLeftAndRight();
    }

    // The box's text sits in a label that leaves 30 pixels for the arrow and 1 on each side.
    int widthToShowWhole (juce::ComboBox& box, int height)
    {
        // The look and feel may size the font from the box's height, so the height the box will
        // get is set before the font is read.
        box.setSize (box.getWidth(), height);
        const auto font = box.getLookAndFeel().getComboBoxFont (box);
        int widest = 0;

        for (int i = 0; i < box.getNumItems(); ++i)
            widest = juce::jmax (widest, squeezedTextWidth (font, box.getItemText (i)));

        // juce::Label() measures the border of a default label, as used inside the box.
        return widest + 30 + juce::Label().getBorderSize().getLeftAndRight();
    }
}

TopBarComponent::TopBarComponent (juce::AudioProcessorValueTreeState& apvts)
{
    prevButton.setButtonText ("<");
    nextButton.setButtonText (">");
    saveButton.setButtonText ("Save");

    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (saveButton);

    // Each button checks its callback first, so a button whose callback the owner never set does
    // nothing.
    prevButton.onClick = [this] { if (onPrevPreset) onPrevPreset(); };
    nextButton.onClick = [this] { if (onNextPreset) onNextPreset(); };
    saveButton.onClick = [this] { if (onSavePreset) onSavePreset(); };

    presetBox.setTextWhenNothingSelected ("Init");
    // This fires only on user choices, because setPresetList and selectPreset change the box with
    // dontSendNotification. Empty text, meaning nothing is chosen, is not passed on.
    presetBox.onChange = [this]
    {
        const auto text = presetBox.getText();

        if (text.isNotEmpty() && onPresetSelected)
            onPresetSelected (text);
    };
    addAndMakeVisible (presetBox);

    titleLabel.setText ("Dorvane", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (17.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (titleLabel);

    scaleLabel.setText ("Scale", juce::dontSendNotification);
    scaleLabel.setFont (juce::Font (13.0f, juce::Font::bold));
    scaleLabel.setColour (juce::Label::textColourId, juce::Colour (mutedText));
    addAndMakeVisible (scaleLabel);

    scaleBox.addItemList ({ "80%", "100%", "125%", "150%" }, 1);
    // Starts at 100%; the attachment then shows the parameter's stored value.
    scaleBox.setSelectedId (2, juce::dontSendNotification);
    addAndMakeVisible (scaleBox);

    // Item positions 0 to 3 are the choice indices of the scale parameter.
    scaleAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, "uiScale", scaleBox);

    // About 30 meter steps per second.
    startTimer (33);
}

TopBarComponent::~TopBarComponent()
{
    // Stops the ticks before any member is destroyed.
    stopTimer();
}

void TopBarComponent::setPresetList (const juce::StringArray& names, const juce::String& currentName)
{
    presetBox.clear (juce::dontSendNotification);

    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            presetBox.addItem (names[i], i + 1);

    selectPreset (currentName);
}

void TopBarComponent::selectPreset (const juce::String& name)
{
    for (int i = 0; i < presetBox.getNumItems(); ++i)
    {
        if (presetBox.getItemText (i) == name)
        {
            // When names repeat, the first match is selected.
            presetBox.setSelectedId (presetBox.getItemId (i), juce::dontSendNotification);
            return;
        }
    }

    // An unlisted name is shown as plain text with no item selected.
    presetBox.setText (name, juce::dontSendNotification);
}

juce::String TopBarComponent::getShownPresetName() const
{
    return presetBox.getText();
}

void TopBarComponent::setLevels (float inputPeak, float outputPeak)
{
    // The atomics let the peaks be written from any thread while the timer reads them.
    meterInPeak.store (inputPeak);
    meterOutPeak.store (outputPeak);
}

void TopBarComponent::drawLevelBar (juce::Graphics& g, juce::Rectangle<float> r, float level) const
{
    g.setColour (juce::Colour (0x20ffffff));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);

    // The level is clamped to 0..1, so a level of 0.5 on a 100 px track fills 50 px.
    const auto fillWidth = juce::jmax (r.getWidth() * juce::jlimit (0.0f, 1.0f, level), 0.0f);

    // The gradient spans the whole track, so only a level near full scale shows red.
    juce::ColourGradient gradient (juce::Colour (0xff44d07a), r.getX(), r.getY(),
                                   juce::Colour (0xffe0574f), r.getRight(), r.getY(), false);
    // Adds a third colour at 80% of the track, between the start and end colours.
    gradient.addColour (0.8, juce::Colour (0xffe6c24a));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (r.withWidth (fillWidth), 5.0f);
}

void TopBarComponent::paint (juce::Graphics& g)
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto w = (float) W;
    const auto h = (float) H;

    g.setColour (juce::Colour (barFill));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, barCornerSize);
    g.setColour (juce::Colour (barOutline));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), barCornerSize, 1.0f);

    // The width inside the 16 px margins is split into a left third L and the rest R. The title
    // takes T, the larger half of R. For example, W = 932 gives U = 900, L = 300, R = 600 and T =
    // 300, the same split that resized uses.
    const auto U = juce::jmax (W - 32, 0);
    const auto L = U / 3;
    const auto R = U - L;
    const auto T = R - R / 2;

    g.setColour (juce::Colour (PanelStyle::accent));
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText ("C O R V E L", juce::Rectangle<int> (16 + L, 8, T, juce::jmin (juce::jmax (H - 16, 0), 15)),
                juce::Justification::centred, true);

    // The meter block is the rightmost 220 px, or the whole bar if the bar is narrower, inset 16
    // px on each side. Its caption column is at most 28 px wide.
    const auto B = juce::jmin (W, 220);
    const auto x0 = (float) (W - B + 16);
    const auto BW = (float) juce::jmax (B - 32, 0);
    const auto BH = (float) juce::jmax (H - 28, 0);
    const auto cap = juce::jmin (BW, 28.0f);
    // Each meter row takes 40% of the inner height, and the remaining 20% is the spacer between
    // them. For H = 72, BH is 44, each row is 17.6 and the spacer is 8.8, so OUT starts at 40.4.
    const auto rowIn = juce::jmin (BH, BH * 0.4f);
    const auto rest = BH - rowIn;
    const auto spacer = rest - BH * 0.4f;
    const auto yOut = 14.0f + rowIn + spacer;
    const auto rowOut = rest - spacer;

    g.setColour (juce::Colour (mutedText));
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText ("IN", juce::Rectangle<float> (x0, 14.0f, cap, rowIn), juce::Justification::centredRight, true);
    g.drawText ("OUT", juce::Rectangle<float> (x0, yOut, cap, rowOut), juce::Justification::centredRight, true);

    // On a narrow block the gap shrinks first and the bar width drops to zero, never below it.
    const auto gap = juce::jmin (BW - cap, 6.0f);
    const auto xBar = x0 + cap + gap;
    const auto barWidth = BW - cap - gap;

    drawLevelBar (g, { xBar, 14.0f, barWidth, rowIn }, shownInLevel);
    drawLevelBar (g, { xBar, yOut, barWidth, rowOut }, shownOutLevel);
}

void TopBarComponent::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto U = juce::jmax (W - 32, 0);
    const auto L = U / 3;
    const auto R = U - L;
    const auto T = R - R / 2;

    // The scale caption and box always get room for their whole text, so the scale can be read and
    // changed at every size; where the left third is too narrow for that, the preset box gives way.
    const auto scaleBoxHeight = juce::jmax (H - 28, 0);
    // jmax keeps the fixed widths as minimums.
    const auto labelWidth = juce::jmax (scaleLabelWidth, widthToShowWhole (scaleLabel));
    const auto boxWidth = juce::jmax (scaleBoxWidth, widthToShowWhole (scaleBox, scaleBoxHeight));
    // The preset box gets what is left of L after every other width, limited to 0..170 px. With L
    // = 300 and the scale widths at their minimums of 36 and 80, it gets 300 - 228 = 72.
    const auto presetBoxWidth = juce::jlimit (0, presetWidth,
                                              L - (prevWidth + nextWidth + saveWidth + gapWidth + labelWidth + boxWidth));

    auto x = 16;
    auto left = L;
    // place sets each control right after the previous one and takes its width from what remains
    // of L. When space runs out, the later controls shrink to zero width instead of running into
    // the title.
    const auto place = [&] (juce::Component* c, int width, int y, int height)
    {
        const auto w = juce::jmax (juce::jmin (width, left), 0);

        if (c != nullptr)
            c->setBounds (x, y, w, height);

        x += w;
        left -= w;
    };

    place (&prevButton, prevWidth, 12, juce::jmax (H - 24, 0));
    place (&presetBox, presetBoxWidth, 13, juce::jmax (H - 26, 0));
    place (&nextButton, nextWidth, 12, juce::jmax (H - 24, 0));
    place (&saveButton, saveWidth, 12, juce::jmax (H - 24, 0));
    // A null component only advances x by the gap.
    place (nullptr, gapWidth, 0, 0);
    place (&scaleLabel, labelWidth, 16, juce::jmax (H - 32, 0));
    place (&scaleBox, boxWidth, 14, scaleBoxHeight);

    // The title spans T from the start of the middle section, the same rectangle that paint uses
    // for the brand text above it.
    titleLabel.setBounds (16 + L, 22, T, juce::jmax (H - 30, 0));
}

void TopBarComponent::timerCallback()
{
    // A time constant of three ticks on the way up; on the way down at most 0.04 of that per tick.
    const auto k = 1.0f - std::exp (-0.33333334f);

    const auto step = [k] (float shown, float target)
    {
        // floor limits a fall to 0.04 per tick before easing. From shown 0.5 and target 0, floor
        // is 0.46 and the new value is about 0.489. A rise from 0 to target 1 gives 0.283 after
        // one tick.
        const auto floor = juce::jmax (shown - 0.04f, target);
        return juce::jlimit (0.0f, 1.0f, shown + (floor - shown) * k);
    };

    shownInLevel = step (shownInLevel, meterInPeak.load());
    shownOutLevel = step (shownOutLevel, meterOutPeak.load());
    repaint();
}
