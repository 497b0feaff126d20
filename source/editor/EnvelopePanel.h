#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One envelope generator's section: its five knobs. */
class EnvelopePanel : public juce::Component
{
public:
    EnvelopePanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& idPrefix, const juce::String& title);
    ~EnvelopePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String panelTitle;
};
