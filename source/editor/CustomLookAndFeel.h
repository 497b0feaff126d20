#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's dark scheme with the teal accent; rotary knobs are drawn as small lit cylinders
    inside a glowing value arc. Everything else is LookAndFeel_V4 with these colours. */
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CustomLookAndFeel();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
