#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

/** The strip across the top of the editor: preset controls, the scale box, the title and the
    input and output meters. It knows nothing of presets; its owner sets the callbacks. */
class TopBarComponent : public juce::Component,
                        public juce::Timer
{
public:
    explicit TopBarComponent (juce::AudioProcessorValueTreeState& apvts);
    ~TopBarComponent() override;

    std::function<void()> onPrevPreset;
    std::function<void()> onNextPreset;
    std::function<void()> onSavePreset;
    std::function<void (const juce::String&)> onPresetSelected;

    /** Refills the preset box (ids are list index + 1; empty names are skipped) and shows the current name. */
    void setPresetList (const juce::StringArray& names, const juce::String& currentName);

    /** Shows a name in the preset box without notifying anyone; a name that is not listed is shown as text. */
    void selectPreset (const juce::String& name);

    /** The name the preset box shows, listed or as plain text. */
    juce::String getShownPresetName() const;

    /** Stores the latest input and output peaks; the meters move towards them on their own timer. */
    void setLevels (float inputPeak, float outputPeak);

    void drawLevelBar (juce::Graphics& g, juce::Rectangle<float> bounds, float level) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Advances the meters by one 33 ms step and repaints. */
    void timerCallback() override;

private:
    friend struct TopBarTestAccess;

    juce::TextButton prevButton, nextButton, saveButton;
    juce::ComboBox presetBox;
    juce::Label titleLabel;
    juce::ComboBox scaleBox;
    juce::Label scaleLabel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> scaleAttachment;

    std::atomic<float> meterInPeak { 0.0f };
    std::atomic<float> meterOutPeak { 0.0f };
    float shownInLevel = 0.0f;
    float shownOutLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBarComponent)
};
