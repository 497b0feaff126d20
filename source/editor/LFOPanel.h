#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One LFO's section: rate, depth, phase, shape, tempo sync and the waveform preview. */
class LFOPanel : public juce::Component
{
public:
    LFOPanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& idPrefix, const juce::String& title);
    ~LFOPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String panelTitle;
};
