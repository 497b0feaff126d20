/*
 * Builds the filter section's editor: selector buttons for model and type, five shared knobs, the
 * extra controls of each model, and a drawn response box, with every control bound to the
 * parameter tree through an attachment. Clicks on a selector write the parameter and restyle at
 * once. The timer compares the stored model and type with shownModel and shownType, and refreshes
 * whenever another source has changed them. resized() and paint() both size the box's section with
 * responseSectionRows, so the drawn box stays inside the rows the layout keeps free. The curve is
 * rebuilt from the current parameter values on every paint.
 */
#include "editor/FilterPanel.h"

#include "editor/ChoiceIndex.h"
#include "editor/FilterResponse.h"
#include "editor/PanelStyle.h"
#include "engine/ParamIDs.h"

#include <cmath>

namespace
{
    constexpr juce::uint32 selectedText = 0xff0e0e10;
    constexpr juce::uint32 unselectedBackground = 0xcc0e0e10;
    constexpr juce::uint32 unselectedText = 0xff878e9c;

    constexpr juce::uint32 boxFill = 0x300a0a0c;
    constexpr juce::uint32 boxOutline = 0x12ffffff;
    constexpr juce::uint32 gridColour = 0x12ffffff;
    constexpr juce::uint32 zeroDecibelColour = 0x332ed9c6;
    constexpr juce::uint32 curveFill = 0x1f2ed9c6;
    constexpr juce::uint32 curveStroke = 0xe62ed9c6;
    constexpr juce::uint32 markerColour = 0x592ed9c6;

    constexpr int margin = 12;
    constexpr int titleRows = 22;
    constexpr int selectorRows = 28;
    constexpr int knobRows = 82;
    constexpr int gapRows = 6;
    constexpr int modelRows = 82;
    constexpr int knobSize = 60;
    constexpr int captionRows = 18;

    const char* const titles[] { "FILTER + DRIVE  -  ARP 2600", "FILTER + DRIVE  -  MOOG LADDER",
                                 "FILTER + DRIVE  -  MS-20", "FILTER + DRIVE  -  SEM" };

    // The box's share of the rows left under the selector row.
    int responseShare (int rowsLeft)
    {
        // For example, with 300 rows left the box's share is 8 + 105 = 113 rows.
        return 8 + (int) (0.35f * (float) rowsLeft);
    }

    // The box gives way before the knob and model rows do, so that on the smallest panel the
    // captions of the model row keep their full height.
    int responseSectionRows (int rowsLeft)
    {
        // With 200 rows left the share is 78, but only 200 - 82 - 6 - 82 = 30 rows remain after
        // the knob, gap and model rows, so the section gets 30.
        return juce::jmin (responseShare (rowsLeft), juce::jmax (rowsLeft - knobRows - gapRows - modelRows, 0));
    }

    float plainDefault (const juce::RangedAudioParameter& parameter)
    {
        // The stored default is normalised; this maps it back to the plain value, such as a choice
        // index.
        return parameter.convertFrom0to1 (parameter.getDefaultValue());
    }

    void placeKnob (juce::Slider& knob, juce::Label& caption, int columnX, int columnWidth,
                    juce::Rectangle<int> row)
    {
        // The knob stays 60 square; in a shorter row it moves up by half the shortfall. The
        // caption starts where the knob height ends and takes what is left, up to 18: an 82-row
        // row gives the caption 18 rows at y + 60.
        const auto knobHeight = juce::jmin (row.getHeight(), knobSize);
        knob.setBounds (columnX + (columnWidth - knobSize) / 2, row.getY() + (knobHeight - knobSize) / 2, knobSize, knobSize);
        caption.setBounds (columnX, row.getY() + knobHeight, columnWidth,
                           juce::jmin (row.getHeight() - knobHeight, captionRows));
    }
}

FilterPanel::FilterPanel (juce::AudioProcessorValueTreeState& parameters)
    : apvts (parameters)
{
    setupModelButton (modelButtons[0], "ARP", 0);
    setupModelButton (modelButtons[1], "MOOG", 1);
    setupModelButton (modelButtons[2], "MS-20", 2);
    setupModelButton (modelButtons[3], "SEM", 3);
    setupTypeButton (typeButtons[0], "LP", 0);
    setupTypeButton (typeButtons[1], "BP", 1);
    setupTypeButton (typeButtons[2], "HP", 2);

    setupKnob (*this, cutoffKnob, cutoffLabel, "Cutoff");
    setupKnob (*this, resonanceKnob, resonanceLabel, "Resonance");
    setupKnob (*this, keyTrackKnob, keyTrackLabel, "Key Track");
    setupKnob (*this, driveKnob, driveLabel, "Drive");
    setupKnob (*this, mixKnob, mixLabel, "Mix");
    cutoffAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::cutoff, cutoffKnob);
    resonanceAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::resonance, resonanceKnob);
    keyTrackAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::keyTrack, keyTrackKnob);
    driveAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::drive, driveKnob);
    mixAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::mix, mixKnob);

    // The controls below belong to single models; updateModelControls shows only those of the
    // stored model.
    setupKnob (*this, colorKnob, colorLabel, "Color");
    colorAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::arpColor, colorKnob);

    compensateButton.setButtonText ("Compensate");
    compensateButton.setColour (juce::ToggleButton::textColourId, juce::Colour (0xffffffff));
    compensateButton.setColour (juce::ToggleButton::tickColourId, juce::Colour (PanelStyle::accent));
    addAndMakeVisible (compensateButton);
    compensateAttachment = std::make_unique<ButtonAttachment> (apvts, ParamIDs::moogCompensate, compensateButton);

    setupKnob (*this, hpCutoffKnob, hpCutoffLabel, "HP Cutoff");
    setupKnob (*this, lpCutoffKnob, lpCutoffLabel, "LP Cutoff");
    hpCutoffAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::ms20HpCutoff, hpCutoffKnob);
    lpCutoffAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::ms20LpCutoff, lpCutoffKnob);

    setupChoiceBox (resModeBox, { "Shared", "Split" }, resModeLabel, "Res Mode");
    resModeAttachment = std::make_unique<ComboBoxAttachment> (apvts, ParamIDs::ms20ResMode, resModeBox);
    setupChoiceBox (characterBox, { "Early", "Later" }, characterLabel, "Character");
    characterAttachment = std::make_unique<ComboBoxAttachment> (apvts, ParamIDs::ms20Character, characterBox);

    setupKnob (*this, modeMorphKnob, modeMorphLabel, "Mode Morph");
    setupKnob (*this, bpLevelKnob, bpLevelLabel, "BP Level");
    modeMorphAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::semModeMorph, modeMorphKnob);
    bpLevelAttachment = std::make_unique<SliderAttachment> (apvts, ParamIDs::semBpLevel, bpLevelKnob);

    // Sets visibility and selector styling from the stored model before the first tick.
    updateModelControls();
    // About 15 polls a second; each tick also repaints the curve.
    startTimer (66);
}

FilterPanel::~FilterPanel()
{
    // Stops the polling before the members that the callback reads are destroyed.
    stopTimer();
}

void FilterPanel::setupModelButton (juce::TextButton& button, const juce::String& text, int index)
{
    button.setButtonText (text);
    // The selected look comes from the parameter through styleSelectorButton, not from a toggle
    // state.
    button.setClickingTogglesState (false);
    button.onClick = [this, index]
    {
        // Written without a gesture: a click is a single step, not a drag.
        if (auto* parameter = apvts.getParameter (ParamIDs::filterModel))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));

        // Shows the click at once instead of waiting for the next tick.
        updateModelControls();
    };
    addAndMakeVisible (button);
}

void FilterPanel::setupTypeButton (juce::TextButton& button, const juce::String& text, int index)
{
    button.setButtonText (text);
    button.setClickingTogglesState (false);
    button.onClick = [this, index]
    {
        if (auto* parameter = apvts.getParameter (ParamIDs::filterType))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));

        // Only the type styling depends on the type, so no layout pass is needed.
        updateTypeButtons();
    };
    addAndMakeVisible (button);
}

void FilterPanel::setupChoiceBox (juce::ComboBox& box, const juce::StringArray& items, juce::Label& caption,
                                  const juce::String& text)
{
    // Item IDs start at 1 because a ComboBox reserves 0 for no selection.
    box.addItemList (items, 1);
    addAndMakeVisible (box);

    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setFont (juce::Font (PanelStyle::captionFontHeight, juce::Font::bold));
    caption.setColour (juce::Label::textColourId, juce::Colour (PanelStyle::captionColour));
    addAndMakeVisible (caption);
}

void FilterPanel::styleSelectorButton (juce::TextButton& button, bool selected)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (selected ? PanelStyle::accent : unselectedBackground));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (selected ? selectedText : unselectedText));
}

int FilterPanel::readModel() const
{
    const auto* parameter = apvts.getParameter (ParamIDs::filterModel);
    // Passes the parameter's default index as a fallback (0 if the parameter is absent), and the
    // last button index, 3, as the upper bound.
    return readChoiceIndex (apvts, ParamIDs::filterModel, parameter != nullptr ? (int) plainDefault (*parameter) : 0,
                            (int) modelButtons.size() - 1);
}

int FilterPanel::readType() const
{
    const auto* parameter = apvts.getParameter (ParamIDs::filterType);
    return readChoiceIndex (apvts, ParamIDs::filterType, parameter != nullptr ? (int) plainDefault (*parameter) : 0,
                            (int) typeButtons.size() - 1);
}

float FilterPanel::readFinite (const char* parameterId) const
{
    const auto* raw = apvts.getRawParameterValue (parameterId);
    // A missing parameter reads as 0 here; NaN or infinity falls through to the default below.
    const auto value = raw != nullptr ? raw->load() : 0.0f;

    if (std::isfinite (value))
        return value;

    // A broken value must not reach the curve's points; the curve shows the default instead.
    const auto* parameter = apvts.getParameter (parameterId);
    return parameter != nullptr ? plainDefault (*parameter) : 0.0f;
}

void FilterPanel::updateModelControls()
{
    // Storing shownModel here keeps the timer from seeing this model as a change again.
    const auto m = readModel();
    shownModel = m;

    for (size_t i = 0; i < modelButtons.size(); ++i)
        styleSelectorButton (modelButtons[i], (int) i == m);

    for (auto* c : std::initializer_list<juce::Component*> { &colorKnob, &colorLabel })
        c->setVisible (m == 0);

    compensateButton.setVisible (m == 1);

    for (auto* c : std::initializer_list<juce::Component*> { &hpCutoffKnob, &hpCutoffLabel, &lpCutoffKnob, &lpCutoffLabel,
                                                             &resModeBox, &resModeLabel, &characterBox, &characterLabel })
        c->setVisible (m == 2);

    for (auto* c : std::initializer_list<juce::Component*> { &modeMorphKnob, &modeMorphLabel, &bpLevelKnob, &bpLevelLabel })
        c->setVisible (m == 3);

    // The SEM curve takes its shape from Mode Morph instead, so the type buttons are hidden for
    // model 3.
    for (auto& button : typeButtons)
        button.setVisible (m != 3);

    updateTypeButtons();
    // Lays out again and repaints, so the title and curve follow the new model.
    resized();
    repaint();
}

void FilterPanel::updateTypeButtons()
{
    const auto t = readType();
    shownType = t;

    for (size_t i = 0; i < typeButtons.size(); ++i)
        styleSelectorButton (typeButtons[i], (int) i == t);
}

void FilterPanel::timerCallback()
{
    // Only a change of model pays for the visibility and layout pass.
    if (const auto m = readModel(); m != shownModel)
    {
        shownModel = m;
        updateModelControls();
    }

    if (readType() != shownType)
        updateTypeButtons();

    // The knobs are not listened to here, so this repaint is what makes the curve follow them.
    repaint();
}

void FilterPanel::resized()
{
    // The inner area is clamped to zero size on a panel smaller than the margins.
    auto area = juce::Rectangle<int> (margin, margin, juce::jmax (getWidth() - 2 * margin, 0),
                                      juce::jmax (getHeight() - 2 * margin, 0));
    const auto iw = area.getWidth();

    area.removeFromTop (titleRows);
    const auto selectorRow = area.removeFromTop (selectorRows);
    // Centres the 24-tall buttons on the selector row: 28 / 2 - 12 puts them 2 rows below its top.
    const auto buttonY = selectorRow.getY() + selectorRow.getHeight() / 2 - 12;

    // Where the type buttons would cover the model buttons (the smallest panel), both groups narrow
    // so that every button stays whole and clickable.
    const auto compact = iw - 118 < margin + 3 * 58 + 52;
    const auto modelWidth = compact ? 48 : 52;
    const auto modelPitch = compact ? 52 : 58;
    const auto typeWidth = compact ? 32 : 40;
    const auto typePitch = compact ? 36 : 45;
    // Right-aligns the type group: the last button ends at margin + iw.
    const auto typeX = margin + iw - 2 * typePitch - typeWidth;

    for (size_t i = 0; i < modelButtons.size(); ++i)
        modelButtons[i].setBounds (margin + modelPitch * (int) i, buttonY, modelWidth, 24);

    for (size_t i = 0; i < typeButtons.size(); ++i)
        typeButtons[i].setBounds (typeX + typePitch * (int) i, buttonY, typeWidth, 24);

    // Only rows are reserved; paint() draws the box in this space.
    area.removeFromTop (responseSectionRows (area.getHeight()));

    auto knobRow = area.removeFromTop (knobRows);
    // Five equal columns; leftover pixels from the division stay empty at the right, for example 3
    // when iw is 403.
    const auto cw = iw / 5;
    auto columns = knobRow;

    for (auto [knob, caption] : { std::pair (&cutoffKnob, &cutoffLabel), std::pair (&resonanceKnob, &resonanceLabel),
                                  std::pair (&keyTrackKnob, &keyTrackLabel), std::pair (&driveKnob, &driveLabel),
                                  std::pair (&mixKnob, &mixLabel) })
    {
        const auto column = columns.removeFromLeft (cw);
        placeKnob (*knob, *caption, column.getX(), column.getWidth(), knobRow);
    }

    area.removeFromTop (gapRows);

    const auto modelRow = area.removeFromTop (modelRows);
    const auto mh = modelRow.getHeight();
    const auto top = modelRow.getY();
    // Per-model controls use thirds; the Color knob and the Compensate toggle sit in the middle
    // one.
    const auto t3 = juce::jmax (iw / 3, 0);

    placeKnob (colorKnob, colorLabel, margin + t3, t3, modelRow);
    // The 140 by 28 toggle is centred in its third and moves up by half the shortfall when the row
    // is shorter than 28.
    compensateButton.setBounds (margin + t3 + (t3 - 140) / 2, top + (juce::jmin (mh, 28) - 28) / 2, 140, 28);

    const auto c1 = juce::jmin (iw, t3);
    const auto c2 = juce::jmin (iw - c1, t3);
    // The third column takes the rounding remainder: iw 400 gives 133, 133 and 134.
    const auto c3 = iw - c1 - c2;

    placeKnob (hpCutoffKnob, hpCutoffLabel, margin, c1, modelRow);
    // Mode Morph shares the first column's bounds with HP Cutoff; only one of them is visible for
    // a given model.
    placeKnob (modeMorphKnob, modeMorphLabel, margin, c1, modelRow);
    placeKnob (lpCutoffKnob, lpCutoffLabel, margin + c1, c2, modelRow);
    placeKnob (bpLevelKnob, bpLevelLabel, margin + c1, c2, modelRow);

    const auto x3 = margin + c1 + c2;
    // The 92-wide boxes are centred in the third column.
    const auto boxX = x3 + (c3 - 92) / 2;
    // The first 38 rows hold Res Mode and the rest hold Character. With an 82-row row, Res Mode's
    // box sits at the top with its 14-row caption at +24, and Character's box sits at +38 with its
    // caption at +62.
    const auto b1 = juce::jmin (mh, 38);
    const auto b2 = mh - b1;

    resModeBox.setBounds (boxX, top + (juce::jmin (b1, 24) - 24) / 2, 92, 24);
    resModeLabel.setBounds (x3, top + juce::jmin (b1, 24), c3, juce::jmin (b1 - juce::jmin (b1, 24), 14));
    characterBox.setBounds (boxX, top + b1 + (juce::jmin (b2, 24) - 24) / 2, 92, 24);
    characterLabel.setBounds (x3, top + b1 + juce::jmin (b2, 24), c3, juce::jmin (b2 - juce::jmin (b2, 24), 14));
}

void FilterPanel::paint (juce::Graphics& g)
{
    // The clamp keeps any model value inside the four titles.
    drawPanelCard (g, getWidth(), getHeight(), titles[juce::jlimit (0, 3, shownModel)]);

    const auto rem = (float) juce::jmax (getHeight() - 2 * margin, 0);
    const auto s = juce::jmin (rem, 52.0f);
    const auto top = (float) margin + s;
    const auto bw = (float) juce::jmax (getWidth() - 2 * margin, 0);
    // The box starts up to 52 rows below the margin, and its height is 35% of the rows under that.
    auto bh = 0.35f * (rem - s);

    // When the layout has taken rows from the box's section, the box ends where that section does.
    const auto rowsLeft = juce::jmax (getHeight() - 2 * margin - titleRows - selectorRows, 0);
    const auto sectionRows = responseSectionRows (rowsLeft);

    // A 324-tall panel leaves 250 rows: the share is 95 but the section is 80, so the box is 72
    // tall instead of 0.35 × 248.
    if (sectionRows < responseShare (rowsLeft))
        bh = (float) juce::jmax (sectionRows - 8, 0);

    const auto left = (float) margin;
    const juce::Rectangle<float> box (left, top, bw, bh);

    g.setColour (juce::Colour (boxFill));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (boxOutline));
    g.drawRoundedRectangle (box, 10.0f, 1.0f);

    g.setColour (juce::Colour (gridColour));

    // Grid lines at a quarter, half and three quarters of the height.
    if (bw > 0.0f)
        for (int i = 1; i <= 3; ++i)
            g.drawHorizontalLine ((int) (top + (float) i * bh * 0.25f), left, left + bw);

    if (bh > 0.0f)
    {
        // Uses the same three-decade log axis as FilterResponse: 100 Hz lands about 23% across and
        // 1 kHz about 57%.
        const auto logMin = std::log10 (FilterResponse::minFrequency);
        const auto span = std::log10 (FilterResponse::maxFrequency) - logMin;

        for (auto f : { 100.0f, 1000.0f, 10000.0f })
            g.drawVerticalLine ((int) ((std::log10 (f) - logMin) / span * bw + left), top, top + bh);
    }

    if (bw > 0.0f)
    {
        g.setColour (juce::Colour (zeroDecibelColour));
        // Half height is 0 dB, as proportionOfDecibels maps 0 dB to 0.5.
        g.drawHorizontalLine ((int) (top + bh * 0.5f), left, left + bw);
    }

    // Inset 2 px so the curve stays within the rounded outline.
    drawResponseCurve (g, box.reduced (2.0f));
}

void FilterPanel::drawResponseCurve (juce::Graphics& g, juce::Rectangle<float> area)
{
    FilterResponse response;
    // The response type is not passed, so the curve does not change with LP, BP or HP.
    response.model = shownModel;
    response.cutoff = readFinite (ParamIDs::cutoff);
    response.resonance = readFinite (ParamIDs::resonance);
    response.hpCutoff = readFinite (ParamIDs::ms20HpCutoff);
    response.lpCutoff = readFinite (ParamIDs::ms20LpCutoff);
    response.morph = readFinite (ParamIDs::semModeMorph);

    const auto curve = response.curveIn (area);

    // An empty path would start its fill at the origin.
    if (! curve.isEmpty())
    {
        auto fill = curve;
        // The curve's first point is at the area's left edge, so these two corners close the fill
        // under it.
        fill.lineTo (area.getRight(), area.getBottom());
        fill.lineTo (area.getX(), area.getBottom());
        fill.closeSubPath();

        g.setColour (juce::Colour (curveFill));
        g.fillPath (fill);

        g.setColour (juce::Colour (curveStroke));
        g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (area.getHeight() > 0.0f)
    {
        g.setColour (juce::Colour (markerColour));
        // The marker uses the main cutoff, clamped to the axis by xOfFrequency.
        g.drawVerticalLine ((int) FilterResponse::xOfFrequency (response.cutoff, area), area.getY(), area.getBottom());
    }
}
