/*
 * Declares one envelope section: five rotary knobs with captions, each bound to a parameter
 * through an attachment made in the constructor and held for the panel's lifetime.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

/** One envelope generator's section: its five knobs above an empty track strip. */
class EnvelopePanel : public juce::Component
{
public:
    EnvelopePanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& idPrefix, const juce::String& title);
    ~EnvelopePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct EnvelopePanelTestAccess;

    juce::String panelTitle;
    juce::Slider attackKnob;
    juce::Slider decayKnob;
    juce::Slider sustainKnob;
    juce::Slider releaseKnob;
    juce::Slider amountKnob;
    juce::Label attackLabel;
    juce::Label decayLabel;
    juce::Label sustainLabel;
    juce::Label releaseLabel;
    juce::Label amountLabel;
    /* Filled in the same order as the knobs. Declared after them, so the attachments are destroyed
       before the sliders they refer to. */
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 5> knobAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopePanel)
};
