#include "editor/ModMatrixPanel.h"

#include "editor/PanelStyle.h"

ModMatrixPanel::ModMatrixPanel (juce::AudioProcessorValueTreeState&)
{
}

ModMatrixPanel::~ModMatrixPanel() = default;

void ModMatrixPanel::paint (juce::Graphics& g)
{
    drawPanelCard (g, getWidth(), getHeight(), "MOD MATRIX");
}

void ModMatrixPanel::resized()
{
}
