/*
 * Declares one LFO's editor section as a component that also runs a timer. Its knobs, shape and
 * sync-division boxes and sync toggle are bound to parameters through attachments. It paints a
 * preview of the waveform with a moving playhead. The playhead phase and the last tick time kept
 * here are the state that the timer carries from one repaint to the next.
 */
#pragma once

#include "editor/LFOWaveformPreview.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** One LFO's section: rate, depth, phase, shape, tempo sync and the waveform preview. */
class LFOPanel : public juce::Component,
                 public juce::Timer
{
public:
    LFOPanel (juce::AudioProcessorValueTreeState& apvts, const juce::String& idPrefix, const juce::String& title);
    ~LFOPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Moves the preview's playhead on by the time since the last tick. */
    void timerCallback() override;

private:
    friend struct LFOPanelTestAccess;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    void updateSyncVisibility();
    void advancePreview (juce::uint32 nowMs);
    juce::Rectangle<float> getPreviewBox() const;
    LFOWaveformPreview createWaveformPreview (juce::Rectangle<float> box) const;
    void drawWaveformPreview (juce::Graphics& g, juce::Rectangle<float> box) const;

    juce::String panelTitle;
    juce::Slider rateKnob;
    juce::Slider depthKnob;
    juce::Slider phaseKnob;
    juce::Label rateLabel;
    juce::Label depthLabel;
    juce::Label phaseLabel;
    juce::ComboBox shapeBox;
    juce::Label shapeLabel;
    juce::ToggleButton syncButton;
    juce::ComboBox syncDivBox;
    /* The playhead's position in cycles, carried from tick to tick. */
    float previewPhase = 0.0f;
    juce::uint32 lastTickMs = 0;
    /* These are declared after the controls, so C++ destroys the attachments before the sliders,
       boxes and button they bind. */
    std::unique_ptr<SliderAttachment> rateAttachment;
    std::unique_ptr<SliderAttachment> depthAttachment;
    std::unique_ptr<SliderAttachment> phaseAttachment;
    std::unique_ptr<ComboBoxAttachment> shapeAttachment;
    std::unique_ptr<ComboBoxAttachment> syncDivAttachment;
    std::unique_ptr<ButtonAttachment> syncAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOPanel)
};
