#pragma once

#include "editor/ModMatrixRow.h"

#include <array>

/** The four modulation slots: source, destination, amount and on/off for each. */
class ModMatrixPanel : public juce::Component
{
public:
    explicit ModMatrixPanel (juce::AudioProcessorValueTreeState& apvts);
    ~ModMatrixPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct ModMatrixPanelTestAccess;

    std::array<ModMatrixRow, 4> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModMatrixPanel)
};
