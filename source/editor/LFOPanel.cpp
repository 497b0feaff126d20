#include "editor/LFOPanel.h"

#include "editor/PanelStyle.h"

LFOPanel::LFOPanel (juce::AudioProcessorValueTreeState&, const juce::String&, const juce::String& title)
    : panelTitle (title)
{
}

LFOPanel::~LFOPanel() = default;

void LFOPanel::paint (juce::Graphics& g)
{
    drawPanelCard (g, getWidth(), getHeight(), panelTitle.toUpperCase());
}

void LFOPanel::resized()
{
}
