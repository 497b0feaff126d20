#include "editor/ModAmountSlider.h"

#include <cmath>

double ModAmountSlider::getValueFromText (const juce::String& text)
{
    // Text with no digit in it ("abc", "", "nan", "inf") names no amount, and the framework would
    // read it as 0 or NaN. The parameter's own parsing clamps infinity into the range, so the text's
    // number is checked as well as the parsed value.
    const auto parsed = juce::Slider::getValueFromText (text);

    if (! text.containsAnyOf ("0123456789") || ! std::isfinite (text.getDoubleValue()) || ! std::isfinite (parsed))
        return getValue();

    return parsed;
}
