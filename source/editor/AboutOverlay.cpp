#include "editor/AboutOverlay.h"

namespace corvel
{
    AboutOverlay::AboutOverlay (juce::String name, juce::String text, juce::Colour accentColour)
        : productName (std::move (name)), description (std::move (text)), accent (accentColour)
    {
    }

    AboutOverlay::~AboutOverlay() = default;

    bool AboutOverlay::isFirstLaunch (const juce::String&)
    {
        return false;
    }

    void AboutOverlay::mouseDown (const juce::MouseEvent&)
    {
        setVisible (false);
    }

    void AboutOverlay::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0xb0000000));
    }

    void AboutOverlay::resized()
    {
    }
}
