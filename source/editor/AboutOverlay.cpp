/*
 * Builds the About card. The constructor wires three link buttons through the static linkLauncher,
 * and a Close button that hides the overlay. resized centres a card of at most 540 by 500 pixels
 * and sets buttonsTop; paint stacks the texts at fixed offsets from the card's top and fits the
 * long text into the space above that button row. A click outside the card also hides the overlay.
 * isFirstLaunch keeps an empty marker file per display name in a per-user folder, which records
 * that the editor has been opened before.
 */
#include "editor/AboutOverlay.h"

#include <cmath>

namespace corvel
{
    namespace
    {
        const juce::String websiteAddress { "https://corvel.studio" };
        const juce::String bugReportAddress { "mailto:support@corvel.studio?subject=Bug%20Report%20-%20Corvel%20Plugin" };
        const juce::String licenseAddress { "https://www.gnu.org/licenses/gpl-3.0.html" };

        constexpr juce::uint32 backdropColour = 0xbd000000;
        constexpr juce::uint32 cardColour = 0xff15171e;
        constexpr juce::uint32 buttonColour = 0xff23262f;
        constexpr juce::uint32 buttonTextColour = 0xebffffff;
        constexpr juce::uint32 closeTextColour = 0xff10131a;
        constexpr juce::uint32 mutedTextColour = 0x9effffff;
        constexpr juce::uint32 bioTextColour = 0xc7ffffff;

        constexpr float cardCornerSize = 16.0f;
        constexpr int cardPadding = 28;

        // Halves go to the even neighbour, as the default rounding mode does.
        int roundHalfEven (float value)
        {
            return (int) std::nearbyint (value);
        }

        /** True for a root folder and for a folder directly inside one. */
        bool isAtRootLevel (const juce::File& folder)
        {
            const auto parent = folder.getParentDirectory();
            // An empty path counts as root level. Otherwise a folder is at root level when its
            // parent is a root, that is, its parent's parent is the parent itself, so a per-user
            // path like /.config is turned down.
            return folder.getFullPathName().isEmpty() || parent.getParentDirectory() == parent;
        }

        /** Where the marker's folder goes: the per-user application data folder, or the existing
            temporary folder when the system names none. An unknown home makes the per-user path
            "/.config", and no base at all would put the folder at the top of the file system.
        */
        juce::File markerBase()
        {
            const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

            if (! isAtRootLevel (appData))
                return appData;

            const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
            // The temporary folder is used only if it exists and is not itself a root. Otherwise
            // the empty File tells isFirstLaunch that no marker can be kept.
            return temp.isDirectory() && temp.getParentDirectory() != temp ? temp : juce::File();
        }
    }

    // Each button's action calls through this variable at click time, so assigning a new function
    // later redirects every overlay's links, including overlays already built.
    std::function<void (const juce::URL&)> AboutOverlay::linkLauncher = [] (const juce::URL& url)
    {
        url.launchInDefaultBrowser();
    };

    AboutOverlay::AboutOverlay (juce::String name, juce::String text, juce::Colour accent)
        : productName (std::move (name)),
          description (std::move (text)),
          accentColour (accent),
          bioText ("I am Corvel, an independent developer who builds audio tools for musicians, producers and sound "
                   "designers. I care about instruments that sound alive, respond at once and stay out of the way of "
                   "the music, so every plug-in I release is tuned by ear as much as by measurement. Thank you for "
                   "using my tools: your reports and ideas decide what I build and refine next.")
    {
        // Staying on top and catching clicks on itself and its children lets a click on the
        // backdrop reach mouseDown. The overlay starts hidden.
        setAlwaysOnTop (true);
        setInterceptsMouseClicks (true, true);
        setVisible (false);

        // The addresses are taken as written: parsing would turn the subject's %20 into '+'.
        const auto open = [] (const juce::String& address)
        {
            // Each action copies its address string, so every button keeps its own link.
            return [address] { linkLauncher (juce::URL::createWithoutParsing (address)); };
        };

        setupOverlayButton (websiteButton, "Website", open (websiteAddress));
        setupOverlayButton (reportBugButton, "Report a Bug", open (bugReportAddress));
        setupOverlayButton (licenseButton, "License", open (licenseAddress));
        setupOverlayButton (closeButton, "Close", [this] { setVisible (false); });

        // Uses the same accent alpha as the card outline drawn in paint.
        closeButton.setColour (juce::TextButton::buttonColourId, accentColour.withAlpha ((juce::uint8) 0xd9));
        closeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (closeTextColour));
    }

    AboutOverlay::~AboutOverlay() = default;

    void AboutOverlay::setupOverlayButton (juce::TextButton& button, const juce::String& text, std::function<void()> action)
    {
        button.setButtonText (text);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (buttonColour));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (buttonTextColour));
        addAndMakeVisible (button);
        button.onClick = std::move (action);
    }

    bool AboutOverlay::isFirstLaunch (const juce::String& displayName)
    {
        const auto base = markerBase();

        // With no usable base nothing can be recorded, so every call reports a first launch.
        if (base == juce::File())
            return true;

        const auto folder = base.getChildFile ("Corvel Studio");

        if (! folder.exists())
            folder.createDirectory();

        // Each display name gets its own marker, so different names share the folder but not the
        // record.
        const auto marker = folder.getChildFile (displayName + ".seen");

        if (marker.existsAsFile())
            return false;

        // The file stays empty; only its existence is checked on later calls.
        marker.create();
        return true;
    }

    void AboutOverlay::mouseDown (const juce::MouseEvent& event)
    {
        // Clicks inside the card that miss the buttons do nothing. Clicks on the buttons go to the
        // buttons, which are children.
        if (! cardBounds.contains (event.position))
            setVisible (false);
    }

    void AboutOverlay::paint (juce::Graphics& g)
    {
        const auto cx = cardBounds.getX();
        const auto cy = cardBounds.getY();
        const auto innerX = cx + (float) cardPadding;
        // The inner width is clamped at zero so a very narrow card never gives the text boxes a
        // negative width.
        const auto innerW = juce::jmax (cardBounds.getWidth() - 2.0f * (float) cardPadding, 0.0f);
        const auto cardAccent = accentColour.withAlpha ((juce::uint8) 0xd9);

        g.fillAll (juce::Colour (backdropColour));

        g.setColour (juce::Colour (cardColour));
        g.fillRoundedRectangle (cardBounds, cardCornerSize);
        g.setColour (cardAccent);
        g.drawRoundedRectangle (cardBounds, cardCornerSize, 1.6f);

        const auto centredLine = [&] (const juce::String& text, juce::Colour colour, float height, bool bold, float y, float boxHeight)
        {
            g.setColour (colour);
            g.setFont (juce::Font (height, bold ? juce::Font::bold : juce::Font::plain));
            g.drawText (text, juce::Rectangle<float> (innerX, y, innerW, boxHeight), juce::Justification::centred, true);
        };

        centredLine ("CORVEL", accentColour, 28.0f, true, cy + 30.0f, 34.0f);
        centredLine (productName, juce::Colours::white, 17.0f, true, cy + 68.0f, 22.0f);

        g.setColour (juce::Colour (mutedTextColour));
        g.setFont (juce::Font (12.5f, juce::Font::plain));
        g.drawFittedText (description,
                          juce::Rectangle<int> (juce::roundToInt (innerX), juce::roundToInt (cy + 94.0f), juce::roundToInt (innerW), 40),
                          juce::Justification::centredTop, 2, 0.0f);

        g.setColour (accentColour.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (juce::Rectangle<float> (innerX + 30.0f, cy + 140.0f, innerW - 60.0f, 1.0f));

        centredLine ("About Corvel", accentColour, 14.0f, true, cy + 150.0f, 20.0f);

        // The bio box runs from 174 pixels below the card top to 30 pixels above the buttons, and
        // is at least 24 tall, so it relies on resized having set buttonsTop. A horizontal scale
        // of 1 lets up to ten lines wrap without squashing.
        const auto bioY = (int) (cy + 174.0f);
        g.setColour (juce::Colour (bioTextColour));
        g.setFont (juce::Font (12.5f, juce::Font::plain));
        g.drawFittedText (bioText,
                          juce::Rectangle<int> ((int) innerX, bioY, (int) innerW, juce::jmax (buttonsTop - 30 - bioY, 24)),
                          juce::Justification::centredTop, 10, 1.0f);

        // The footer sits between the text about the maker and the buttons.
        centredLine (juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 Corvel Studio \xc2\xb7 ")) + productName
                         + " is free software under the GNU GPL version 3.",
                     juce::Colour (mutedTextColour), 11.0f, false, (float) buttonsTop - 26.0f, 18.0f);
    }

    void AboutOverlay::resized()
    {
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        // The card leaves at least 15 pixels on each side and 12 above and below. For an 800 by
        // 600 overlay it is 540 by 500 at x 130, y 50.
        const auto cw = juce::jmin (w - 30.0f, 540.0f);
        const auto ch = juce::jmin (h - 24.0f, 500.0f);

        cardBounds = { (w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch };

        // cardBounds stays in floats for painting and hit tests. The buttons use a rounded integer
        // copy, with halves going to the even neighbour, so an x of 130.5 becomes 130.
        const juce::Rectangle<int> card (roundHalfEven (cardBounds.getX()), roundHalfEven (cardBounds.getY()),
                                         roundHalfEven (cw), roundHalfEven (ch));
        const auto inner = card.reduced (cardPadding);

        // The 30-pixel button row ends 2 pixels above the inner bottom edge.
        buttonsTop = inner.getBottom() - 32;

        // Four buttons with three 8-pixel gaps take 24 pixels of gaps, and the rest is split
        // evenly. With a 484-pixel inner width, each button is 115 wide, at x 158, 281, 404 and
        // 527.
        const auto bw = (inner.getWidth() - 24) / 4;
        auto x = inner.getX();

        for (auto* button : { &websiteButton, &reportBugButton, &licenseButton, &closeButton })
        {
            button->setBounds (x, buttonsTop, bw, 30);
            x += bw + 8;
        }
    }
}
