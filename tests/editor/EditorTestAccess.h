/*
 * Gives tests references to the editor's private sections, its About button and its overlay, by
 * member name. Each accessor returns a live reference that is valid only while that editor exists.
 */
#pragma once

#include "editor/VelafonAudioProcessorEditor.h"

/** Reaches the editor's sections, which a user sees but the editor does not publish. */
struct EditorTestAccess
{
    static TopBarComponent& topBar (VelafonAudioProcessorEditor& e)           { return e.topBar; }
    static EnvelopePanel& env1Panel (VelafonAudioProcessorEditor& e)          { return e.env1Panel; }
    static EnvelopePanel& env2Panel (VelafonAudioProcessorEditor& e)          { return e.env2Panel; }
    static FilterPanel& filterPanel (VelafonAudioProcessorEditor& e)          { return e.filterPanel; }
    static LFOPanel& lfo1Panel (VelafonAudioProcessorEditor& e)               { return e.lfo1Panel; }
    static LFOPanel& lfo2Panel (VelafonAudioProcessorEditor& e)               { return e.lfo2Panel; }
    static ModMatrixPanel& modMatrixPanel (VelafonAudioProcessorEditor& e)    { return e.modMatrixPanel; }
    static juce::TextButton& aboutButton (VelafonAudioProcessorEditor& e)     { return e.aboutButton; }
    /* Each test reads the overlay's visibility and bounds from here. */
    static corvel::AboutOverlay& aboutOverlay (VelafonAudioProcessorEditor& e) { return e.aboutOverlay; }
};
