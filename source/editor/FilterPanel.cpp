#include "editor/FilterPanel.h"

#include "editor/PanelStyle.h"

FilterPanel::FilterPanel (juce::AudioProcessorValueTreeState&)
{
}

FilterPanel::~FilterPanel() = default;

void FilterPanel::paint (juce::Graphics& g)
{
    drawPanelCard (g, getWidth(), getHeight(), "FILTER + DRIVE  -  ARP 2600");
}

void FilterPanel::resized()
{
}
