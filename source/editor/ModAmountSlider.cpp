#include "editor/ModAmountSlider.h"

#include <cmath>

double ModAmountSlider::getValueFromText (const juce::String& text)
{
    // The parameter's own parsing clamps infinity into the range, so the text itself is checked too.
    const auto parsed = juce::Slider::getValueFromText (text);

    if (! std::isfinite (text.getDoubleValue()) || ! std::isfinite (parsed))
        return getValue();

    return parsed;
}
