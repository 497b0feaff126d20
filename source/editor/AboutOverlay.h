#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvel
{
    /** The About screen over the whole editor: a dimmed backdrop with a centred card about the
        maker and the product, three link buttons and Close. A click outside the card hides it.
    */
    class AboutOverlay : public juce::Component
    {
    public:
        AboutOverlay (juce::String productName, juce::String description, juce::Colour accent);
        ~AboutOverlay() override;

        /** True when this user has never opened the editor before; records that it now has. */
        static bool isFirstLaunch (const juce::String& displayName);

        /** Opens a link outside the plug-in; the default hands it to the system's browser. */
        static std::function<void (const juce::URL&)> linkLauncher;

        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        friend struct AboutOverlayTestAccess;

        void setupOverlayButton (juce::TextButton& button, const juce::String& text, std::function<void()> action);

        juce::String productName;
        juce::String description;
        juce::Colour accentColour;
        juce::Rectangle<float> cardBounds;
        int buttonsTop = 0;
        juce::TextButton websiteButton, reportBugButton, licenseButton, closeButton;
        juce::String bioText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
    };
}
