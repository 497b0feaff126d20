#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The filter section: model and type selectors, the main knobs and the response curve. */
class FilterPanel : public juce::Component
{
public:
    explicit FilterPanel (juce::AudioProcessorValueTreeState& apvts);
    ~FilterPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
};
