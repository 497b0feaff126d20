/*
 * Holds the drawing and set-up helpers shared by the section panels. One paints a card with an
 * outline and a title, and the other turns a slider and a label into a styled knob and caption.
 */
#include "editor/PanelStyle.h"

void drawPanelCard (juce::Graphics& g, int width, int height, const juce::String& title)
{
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (juce::Colour (PanelStyle::cardFill));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, PanelStyle::cardCornerSize);

    g.setColour (juce::Colour (PanelStyle::cardOutline));
    // The half-pixel inset keeps the 1 px outline inside the card, and jmax prevents a negative
    // size on an empty component.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f),
                            PanelStyle::cardCornerSize, 1.0f);

    g.setColour (juce::Colour (PanelStyle::titleColour));
    g.setFont (juce::Font (PanelStyle::titleFontHeight, juce::Font::bold));
    g.drawText (title,
                juce::Rectangle<int> (12, 8, juce::jmax (width - 24, 0), juce::jmin (juce::jmax (height - 16, 0), 22)),
                juce::Justification::centredLeft, true);
}

void setupKnob (juce::Component& owner, juce::Slider& knob, juce::Label& caption, const juce::String& text)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    owner.addAndMakeVisible (knob);

    // dontSendNotification sets the caption text without notifying any listeners.
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setFont (juce::Font (PanelStyle::captionFontHeight, juce::Font::bold));
    caption.setColour (juce::Label::textColourId, juce::Colour (PanelStyle::captionColour));
    owner.addAndMakeVisible (caption);
}
