#include "editor/EnvelopePanel.h"

#include "editor/PanelStyle.h"

EnvelopePanel::EnvelopePanel (juce::AudioProcessorValueTreeState&, const juce::String&, const juce::String& title)
    : panelTitle (title)
{
}

EnvelopePanel::~EnvelopePanel() = default;

void EnvelopePanel::paint (juce::Graphics& g)
{
    drawPanelCard (g, getWidth(), getHeight(), panelTitle.toUpperCase());
}

void EnvelopePanel::resized()
{
}
