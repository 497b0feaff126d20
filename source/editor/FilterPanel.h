#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

/** The filter section: model and type selectors, the main knobs, the controls of the selected
    model and the response curve. The selectors are polled rather than listened to, so a host,
    preset or automation change shows within one tick.
*/
class FilterPanel : public juce::Component,
                    public juce::Timer
{
public:
    explicit FilterPanel (juce::AudioProcessorValueTreeState& parameters);
    ~FilterPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Applies a model or type changed elsewhere, and repaints so the curve follows the knobs. */
    void timerCallback() override;

private:
    friend struct FilterPanelTestAccess;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    void setupModelButton (juce::TextButton& button, const juce::String& text, int index);
    void setupTypeButton (juce::TextButton& button, const juce::String& text, int index);
    void setupChoiceBox (juce::ComboBox& box, const juce::StringArray& items, juce::Label& caption, const juce::String& text);
    static void styleSelectorButton (juce::TextButton& button, bool selected);

    void updateModelControls();
    void updateTypeButtons();
    int readModel() const;
    int readType() const;
    float readFinite (const char* parameterId) const;

    void drawResponseCurve (juce::Graphics& g, juce::Rectangle<float> area);

    juce::AudioProcessorValueTreeState& apvts;

    std::array<juce::TextButton, 4> modelButtons;
    std::array<juce::TextButton, 3> typeButtons;

    juce::Slider cutoffKnob, resonanceKnob, keyTrackKnob, driveKnob, mixKnob;
    juce::Label cutoffLabel, resonanceLabel, keyTrackLabel, driveLabel, mixLabel;
    std::unique_ptr<SliderAttachment> cutoffAttachment, resonanceAttachment, keyTrackAttachment,
                                      driveAttachment, mixAttachment;

    juce::Slider colorKnob;
    juce::Label colorLabel;
    std::unique_ptr<SliderAttachment> colorAttachment;

    juce::ToggleButton compensateButton;
    std::unique_ptr<ButtonAttachment> compensateAttachment;

    juce::Slider hpCutoffKnob, lpCutoffKnob;
    juce::Label hpCutoffLabel, lpCutoffLabel;
    juce::ComboBox resModeBox;
    juce::Label resModeLabel;
    juce::ComboBox characterBox;
    juce::Label characterLabel;
    std::unique_ptr<SliderAttachment> hpCutoffAttachment, lpCutoffAttachment;
    std::unique_ptr<ComboBoxAttachment> resModeAttachment, characterAttachment;

    juce::Slider modeMorphKnob, bpLevelKnob;
    juce::Label modeMorphLabel, bpLevelLabel;
    std::unique_ptr<SliderAttachment> modeMorphAttachment, bpLevelAttachment;

    int shownModel = 0;
    int shownType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterPanel)
};
