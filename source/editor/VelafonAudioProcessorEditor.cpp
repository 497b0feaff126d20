/*
 * The plugin editor builds the section panels and wires the top bar's preset callbacks to the
 * processor's preset manager. It also manages an about overlay and a modal save-preset dialog,
 * which it holds as a child. A 100 ms timer copies the processor's peaks to the meters, follows
 * preset changes made outside the editor, and resizes the editor to match the uiScale parameter.
 * resized lays out every section in proportion to the width. A failed save reopens the same dialog
 * until a save succeeds or the user closes it.
 */
#include "editor/VelafonAudioProcessorEditor.h"

#include "editor/ChoiceIndex.h"
#include "editor/PanelStyle.h"
#include "engine/VelafonAudioProcessor.h"

VelafonAudioProcessorEditor::VelafonAudioProcessorEditor (VelafonAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processorRef (owner),
      topBar (owner.apvts),
      env1Panel (owner.apvts, "env1", "ENV 1 (Filter)"),
      env2Panel (owner.apvts, "env2", "ENV 2 (Mod Matrix)"),
      filterPanel (owner.apvts),
      lfo1Panel (owner.apvts, "lfo1", "LFO 1"),
      lfo2Panel (owner.apvts, "lfo2", "LFO 2"),
      modMatrixPanel (owner.apvts),
      aboutOverlay ("Dorvane", "Modulated multi-mode filter with dual envelopes, LFOs and a modulation matrix.",
                    juce::Colour (PanelStyle::accent))
{
    setLookAndFeel (&customLookAndFeel);

    for (auto* section : std::initializer_list<juce::Component*> { &topBar, &env1Panel, &env2Panel, &filterPanel,
                                                                   &lfo1Panel, &lfo2Panel, &modMatrixPanel })
        addAndMakeVisible (section);

    aboutButton.setButtonText ("?");
    aboutButton.onClick = [this] { showAboutOverlay(); };
    addAndMakeVisible (aboutButton);

    // Added hidden; showAboutOverlay reveals it.
    addChildComponent (aboutOverlay);

    // After each preset action, showCurrentPreset sets the box to the manager's current name.
    topBar.onPrevPreset = [this]
    {
        processorRef.presetManager.previousPreset();
        showCurrentPreset();
    };
    topBar.onNextPreset = [this]
    {
        processorRef.presetManager.nextPreset();
        showCurrentPreset();
    };
    topBar.onSavePreset = [this] { showSavePresetDialog(); };
    topBar.onPresetSelected = [this] (const juce::String& name)
    {
        processorRef.presetManager.loadPreset (name);
        showCurrentPreset();
    };

    topBar.setPresetList (processorRef.presetManager.getPresetNames(), processorRef.presetManager.getCurrentPresetName());

    setSize (baseWidth, baseHeight);
    // The overlay covers the whole editor, and resized keeps it that way.
    aboutOverlay.setBounds (0, 0, getWidth(), getHeight());

    if (corvel::AboutOverlay::isFirstLaunch ("Dorvane"))
        showAboutOverlay();

    startTimer (100);
}

VelafonAudioProcessorEditor::~VelafonAudioProcessorEditor()
{
    stopTimer();
    // An open dialog goes with the editor, before the look and feel it draws with.
    saveDialog.reset();
    // Children must never see the look and feel after it is gone.
    setLookAndFeel (nullptr);
}

void VelafonAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff14161c), w / 2.0f, 0.0f,
                                             juce::Colour (0xff0e0f13), w / 2.0f, h, false));
    g.fillAll();
}

void VelafonAudioProcessorEditor::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    // Every measure scales with the width against the base width. At 125%, a base measure of 16
    // becomes 20.
    const auto s = (float) W / (float) baseWidth;
    // Truncating to int keeps every bound on whole pixels.
    const auto t = [s] (float x) { return (int) (x * s); };

    const auto m = t (18.0f);
    const auto top = t (16.0f);
    const auto b = t (72.0f);
    const auto cw = W - 2 * m;

    topBar.setBounds (m, top, cw, b);
    aboutButton.setBounds (W - t (34.0f) - m, top + t (9.0f), t (26.0f), t (22.0f));
    aboutOverlay.setBounds (0, 0, W, H);

    const auto y0 = top + b + t (16.0f);
    const auto g = t (14.0f);
    const auto a = H - y0 - m;

    // The three columns take 1.05 : 1.25 : 1.05 of the content width, each less one gap. The third
    // column takes the remainder, so the columns and the two gaps fill cw exactly.
    const auto c1 = (int) ((float) cw * 1.05f / 3.35f) - g;
    const auto c2 = (int) ((float) cw * 1.25f / 3.35f) - g;
    const auto c3 = cw - c1 - c2 - 2 * g;
    // Each of the two stacked rows takes 1/2.9 of the height below the top bar, less a gap. The
    // mod matrix gets whatever remains.
    const auto r = (int) ((float) a / 2.9f) - g;

    const auto x2 = m + c1 + g;
    const auto x3 = x2 + c2 + g;
    const auto y1 = y0 + r + g;

    env1Panel.setBounds (m, y0, c1, r);
    env2Panel.setBounds (m, y1, c1, r);
    // The filter panel spans both rows and the gap between them.
    filterPanel.setBounds (x2, y0, c2, 2 * r + g);
    lfo1Panel.setBounds (x3, y0, c3, r);
    lfo2Panel.setBounds (x3, y1, c3, r);
    modMatrixPanel.setBounds (m, y1 + r + g, cw, a - 2 * r - 2 * g);
}

void VelafonAudioProcessorEditor::timerCallback()
{
    topBar.setLevels (processorRef.inputPeak.load(), processorRef.outputPeak.load());

    // A host state restore (undo, project reload, a preset chosen by the host) names another preset.
    const auto currentName = processorRef.presetManager.getCurrentPresetName();

    // The box is touched only when the manager's name differs from what it shows.
    if (currentName != topBar.getShownPresetName())
        topBar.selectPreset (currentName);

    const auto index = readChoiceIndex (processorRef.apvts, "uiScale", 1, 3);
    const auto w = (int) (uiScaleFactors[index] * (float) baseWidth);
    const auto h = (int) (uiScaleFactors[index] * (float) baseHeight);

    // Bounds are set only when the scaled size differs, so the timer does not set the same size
    // again on every tick.
    if (w != getWidth() || h != getHeight())
        setBounds (getX(), getY(), w, h);
}

void VelafonAudioProcessorEditor::showAboutOverlay()
{
    aboutOverlay.setVisible (true);
    aboutOverlay.toFront (true);
    aboutOverlay.repaint();
}

void VelafonAudioProcessorEditor::showCurrentPreset()
{
    topBar.selectPreset (processorRef.presetManager.getCurrentPresetName());
}

void VelafonAudioProcessorEditor::showSavePresetDialog()
{
    // Only one dialog can be open at a time; pressing Save again brings the open dialog to the
    // front.
    if (saveDialog != nullptr)
    {
        saveDialog->toFront (true);
        return;
    }

    auto defaultName = processorRef.presetManager.getCurrentPresetName();

    // Saving from the Init preset suggests a new name instead of "Init".
    if (defaultName == "Init")
        defaultName = "My Preset";

    saveDialog = std::make_unique<juce::AlertWindow> ("Save Preset", "Enter preset name:", juce::MessageBoxIconType::NoIcon);

    // As a child it opens over the editor, draws with the editor's look and feel and is closed
    // with the editor; a window of its own would outlive both.
    addChildComponent (*saveDialog);
    // Its rounded, translucent card needs the editor painted beneath it.
    saveDialog->setOpaque (false);
    // Lets the dialog pick up the editor's look and feel now that it is a child.
    saveDialog->sendLookAndFeelChange();

    saveDialog->addTextEditor ("name", defaultName, "Preset Name:");
    saveDialog->addButton ("Save", 1);
    saveDialog->addButton ("Cancel", 0);

    enterSaveDialogModalState();
}

void VelafonAudioProcessorEditor::enterSaveDialogModalState()
{
    // JUCE still runs the callback after the dialog or the editor is deleted (with result 0 when
    // no button was pressed), so it reaches the editor only through a safe pointer.
    saveDialog->enterModalState (true, juce::ModalCallbackFunction::create ([editor = SafePointer (this)] (int result)
                                 {
                                     if (editor != nullptr)
                                         editor->saveDialogClosed (result);
                                 }),
                                 false);
}

void VelafonAudioProcessorEditor::saveDialogClosed (int result)
{
    // Ignores a callback that arrives after the dialog has been reset.
    if (saveDialog == nullptr)
        return;

    const auto name = saveDialog->getTextEditorContents ("name").trim();

    if (result == 1 && name.isNotEmpty())
    {
        auto& presets = processorRef.presetManager;

        if (! presets.savePreset (name))
        {
            // Nothing was saved: say so and let the user pick another name or cancel.
            saveDialog->setMessage ("Could not save \"" + name + "\".\n"
                                    "Use a name without / \\ : * ? \" < > | and make sure the preset folder can be written.\n\n"
                                    "Enter preset name:");
            // Reopens the same dialog with the error message, keeping the name the user typed.
            enterSaveDialogModalState();
            return;
        }

        // Refills the list so the new preset appears and is shown as current.
        topBar.setPresetList (presets.getPresetNames(), presets.getCurrentPresetName());
    }

    // Cancel, an empty name or a successful save all close the dialog here.
    saveDialog.reset();
}
