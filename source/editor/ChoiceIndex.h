#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

/** A choice parameter's index as the editor uses it: the raw value truncated and clamped to
    0..lastIndex. A value that is not a finite number counts as the default index, since it must
    never reach an integer conversion.
*/
inline int readChoiceIndex (const juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                            int defaultIndex, int lastIndex)
{
    const auto* raw = apvts.getRawParameterValue (parameterId);
    const auto value = raw != nullptr ? raw->load() : (float) defaultIndex;

    if (! std::isfinite (value))
        return defaultIndex;

    return (int) juce::jlimit (0.0f, (float) lastIndex, std::trunc (value));
}
