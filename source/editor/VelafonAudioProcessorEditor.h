#pragma once

#include "editor/AboutOverlay.h"
#include "editor/CustomLookAndFeel.h"
#include "editor/EnvelopePanel.h"
#include "editor/FilterPanel.h"
#include "editor/LFOPanel.h"
#include "editor/ModMatrixPanel.h"
#include "editor/TopBarComponent.h"

class VelafonAudioProcessor;

/** The plug-in's window: a fixed layout scaled as a whole by the "uiScale" parameter. */
class VelafonAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Timer
{
public:
    explicit VelafonAudioProcessorEditor (VelafonAudioProcessor& owner);
    ~VelafonAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Hands the meter values to the top bar and applies "uiScale" to the window size. */
    void timerCallback() override;

    /** Opens the "Save Preset" dialog over the editor and returns at once. */
    void showSavePresetDialog();

    static constexpr int baseWidth = 1220;
    static constexpr int baseHeight = 720;
    static constexpr float uiScaleFactors[] { 0.8f, 1.0f, 1.25f, 1.5f };

private:
    friend struct EditorTestAccess;

    void showAboutOverlay();
    void showCurrentPreset();
    void enterSaveDialogModalState();
    void saveDialogClosed (int result);

    VelafonAudioProcessor& processorRef;
    CustomLookAndFeel customLookAndFeel;
    TopBarComponent topBar;
    EnvelopePanel env1Panel;
    EnvelopePanel env2Panel;
    FilterPanel filterPanel;
    LFOPanel lfo1Panel;
    LFOPanel lfo2Panel;
    ModMatrixPanel modMatrixPanel;
    juce::TextButton aboutButton { "?" };
    corvel::AboutOverlay aboutOverlay;

    // The open save dialog, a child of the editor; its callback checks that the editor still exists.
    std::unique_ptr<juce::AlertWindow> saveDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelafonAudioProcessorEditor)
};
