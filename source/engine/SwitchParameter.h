#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** An on/off parameter that reports exactly 0 or 1 to the host.

    The framework's bool parameter hands back whatever normalised value a host wrote (say 0.53),
    although the state and the audio only ever see on or off. A restore that leaves the switch as
    it was then sends no update, and the host keeps reading the stale number.
*/
class SwitchParameter final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    float getValue() const override { return get() ? 1.0f : 0.0f; }
};
