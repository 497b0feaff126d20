#pragma once

#include "editor/ModAmountSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The controls of one modulation slot and their bindings; the attachments come after the
    controls so that they are released first. */
struct ModMatrixRow
{
    juce::ComboBox sourceBox;
    juce::ComboBox destBox;
    ModAmountSlider amountSlider;
    juce::ToggleButton enabledButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sourceAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> destAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> amountAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> enabledAttachment;
};
