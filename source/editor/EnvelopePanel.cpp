/*
 * Builds one envelope section from five parameters that share an id prefix. The constructor sets
 * up each knob with its caption, then binds knob i to the parameter named prefix plus suffix i, so
 * the order of the controls table decides which knob drives which parameter. paint draws the card
 * and a strip along the bottom edge; resized lays the knobs out in five equal columns below a
 * title strip.
 */
#include "editor/EnvelopePanel.h"

#include "editor/PanelStyle.h"

namespace
{
    constexpr int fullKnobSize = 64;
}

EnvelopePanel::EnvelopePanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& idPrefix, const juce::String& title)
    : panelTitle (title)
{
    struct Control { juce::Slider& knob; juce::Label& caption; const char* text; const char* suffix; };

    const Control controls[] {
        { attackKnob,  attackLabel,  "Attack",  "Attack" },
        { decayKnob,   decayLabel,   "Decay",   "Decay" },
        { sustainKnob, sustainLabel, "Sustain", "Sustain" },
        { releaseKnob, releaseLabel, "Release", "Release" },
        { amountKnob,  amountLabel,  "Env Amt", "Amount" },
    };

    for (const auto& control : controls)
        setupKnob (*this, control.knob, control.caption, control.text);

    // The loop runs over knobAttachments.size(), five, and indexes controls with it, so the two
    // must keep the same length and order.
    for (size_t i = 0; i < knobAttachments.size(); ++i)
        knobAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            apvts, idPrefix + controls[i].suffix, controls[i].knob);
}

EnvelopePanel::~EnvelopePanel() = default;

void EnvelopePanel::paint (juce::Graphics& g)
{
    drawPanelCard (g, getWidth(), getHeight(), panelTitle.toUpperCase());

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The strip is at most 18 pixels tall and hugs the bottom. With a height of 140, it spans y
    // 124 to 138, inset 12 pixels on each side.
    const auto s = juce::jmin (juce::jmax (h, 0.0f), 18.0f);
    const juce::Rectangle<float> track (12.0f, h - s + 2.0f, juce::jmax (w - 24.0f, 0.0f), juce::jmax (s - 4.0f, 0.0f));

    g.setColour (juce::Colour (0x20ffffff));
    g.fillRoundedRectangle (track, 7.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.drawRoundedRectangle (track, 7.0f, 1.0f);
}

void EnvelopePanel::resized()
{
    const auto a = juce::jmax (getWidth() - 16, 0);
    auto b = juce::jmax (getHeight() - 16, 0);
    const auto titleStrip = juce::jmin (b, 28);
    b -= titleStrip;
    const auto top = 8 + titleStrip;
    b -= juce::jmin (b, 22);

    // For a 400 by 140 panel, a is 384 and b ends at 74 after the 28-pixel title and the 22 pixels
    // held back. k is 64, captions get 10 pixels and columns are 76 wide, so knobs are 64 square
    // at y 36 with captions at y 100.
    const auto r = juce::jmin (b, 80);
    const auto k = juce::jmin (r, fullKnobSize);
    const auto l = juce::jmin (r - k, 16);
    const auto q = a / 5;

    // A knob never gets wider than its column, and keeps 2 pixels from each neighbour.
    const auto knobSize = juce::jlimit (0, fullKnobSize, q - 4);
    const auto knobY = top + (k - knobSize) / 2;
    const auto captionY = top + k;

    juce::Slider* knobs[] { &attackKnob, &decayKnob, &sustainKnob, &releaseKnob, &amountKnob };
    juce::Label* captions[] { &attackLabel, &decayLabel, &sustainLabel, &releaseLabel, &amountLabel };

    auto x = 8;
    auto remaining = a;

    for (int i = 0; i < 5; ++i)
    {
        // Every column takes q, since remaining never drops below q here. The integer division
        // leaves up to four pixels unused at the right.
        const auto c = juce::jmin (remaining, q);
        knobs[i]->setBounds (x + (c - knobSize) / 2, knobY, knobSize, knobSize);
        captions[i]->setBounds (x, captionY, c, l);
        x += c;
        remaining -= c;
    }
}
