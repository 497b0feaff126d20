#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The four modulation slots: source, destination, amount and on/off for each. */
class ModMatrixPanel : public juce::Component
{
public:
    explicit ModMatrixPanel (juce::AudioProcessorValueTreeState& apvts);
    ~ModMatrixPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
};
