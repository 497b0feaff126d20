#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
    /** The About screen over the whole editor; a click outside its card hides it. */
    class AboutOverlay : public juce::Component
    {
    public:
        AboutOverlay (juce::String productName, juce::String description, juce::Colour accent);
        ~AboutOverlay() override;

        /** True when this user has never opened the editor before; records that it now has. */
        static bool isFirstLaunch (const juce::String& displayName);

        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::String productName, description;
        juce::Colour accent;
    };
}
