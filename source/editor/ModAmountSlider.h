#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A modulation slot's amount slider. Typed text that reads as no finite number ("nan", "inf",
    "1e999", "abc", nothing) leaves the value as it was: the framework would pass NaN on to the
    parameter, and the engine multiplies by it. Finite text is parsed and clamped as usual.
*/
class ModAmountSlider : public juce::Slider
{
public:
    double getValueFromText (const juce::String& text) override;
};
