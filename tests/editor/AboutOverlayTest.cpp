/*
 * Tests the editor's About overlay. At each of the four window scales, its card and four buttons
 * must land on fixed rectangles. A mouse press must hide it only outside the card. The link
 * buttons must hand their addresses to a replaceable launcher, while Close hides the overlay.
 * Showing it twice must paint the same pixels and leave the home folder unchanged. A marker file
 * decides whether a new editor opens with the overlay showing. Most tests use EditorFixture's
 * processor and editor, and RecordedLinks swaps the static launcher for one test's length.
 */
#include "EditorFixture.h"
#include "EditorPictures.h"
#include "FindChild.h"
#include "MessageLoop.h"
#include "TemporaryHome.h"

#include <cstdlib>
#include <functional>

namespace corvel
{
    // Reads the overlay's private card rectangle and button-row top, so layout is checked as
    // numbers rather than pixels.
    struct AboutOverlayTestAccess
    {
        static juce::Rectangle<float> cardBounds (const AboutOverlay& o) { return o.cardBounds; }
        static int buttonsTop (const AboutOverlay& o)                   { return o.buttonsTop; }
    };
}

namespace
{
    using corvel::AboutOverlay;
    using corvel::AboutOverlayTestAccess;

    // Captions in left-to-right order; findButton looks buttons up by these texts, and each index
    // matches CardLayout::buttonX.
    const char* const buttonTexts[] { "Website", "Report a Bug", "License", "Close" };

    // Expected overlay geometry for one scale index; in every row buttonsTop is the card's bottom
    // less 60, e.g. 38 + 500 - 60 = 478.
    struct CardLayout
    {
        int scaleIndex;
        juce::Rectangle<float> card;
        int buttonsTop;
        // Left x of each button in buttonTexts order; each is the previous plus 123 (115 wide and
        // 8 apart), e.g. 246, 369, 492, 615.
        int buttonX[4];
    };

    // The card is 540 x 500 at every window size, centred; the buttons sit in the card rounded
    // (halves to even) and reduced by 28, 115 x 30 each and 8 apart.
    const CardLayout cardLayouts[] {
        { 0, { 218.0f, 38.0f, 540.0f, 500.0f },  478, { 246, 369, 492, 615 } },
        { 1, { 340.0f, 110.0f, 540.0f, 500.0f }, 550, { 368, 491, 614, 737 } },
        { 2, { 492.5f, 200.0f, 540.0f, 500.0f }, 640, { 520, 643, 766, 889 } },
        { 3, { 645.0f, 290.0f, 540.0f, 500.0f }, 730, { 673, 796, 919, 1042 } },
    };

    // A single-click mouse-down at the position from the main mouse source, with default pressure,
    // orientation and tilt and no modifiers; the target is both event and originating component,
    // so it can go straight to mouseDown without a window.
    juce::MouseEvent mouseDownAt (juce::Component& target, juce::Point<float> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {},
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, 1, false };
    }

    /** Records the links the overlay opens instead of starting a browser or a mail program. */
    struct RecordedLinks
    {
        RecordedLinks()
        {
            // The lambda keeps each URL with its parameters (toString (true)) and captures this,
            // so this object must outlive every click made while it is installed.
            AboutOverlay::linkLauncher = [this] (const juce::URL& url) { opened.add (url.toString (true)); };
        }

        ~RecordedLinks()
        {
            // Puts back the launcher saved before construction, so later tests never record into a
            // destroyed object.
            AboutOverlay::linkLauncher = previous;
        }

        // A default member initializer runs before the constructor body, so this holds the
        // launcher as it was before the replacement.
        std::function<void (const juce::URL&)> previous = AboutOverlay::linkLauncher;
        juce::StringArray opened;
    };


    // Channels are compared as 0 to 255 integers; alpha is not checked.
    void expectColourNear (juce::Colour actual, float red, float green, float blue, float tolerance)
    {
        EXPECT_NEAR (actual.getRed(), red, tolerance);
        EXPECT_NEAR (actual.getGreen(), green, tolerance);
        EXPECT_NEAR (actual.getBlue(), blue, tolerance);
    }
} // namespace

class AboutOverlayTest : public EditorFixture
{
protected:
    AboutOverlay& overlay() { return EditorTestAccess::aboutOverlay (*editor); }

    // triggerClick posts the click as a message, so the queue is drained before the caller checks
    // the effect.
    void click (juce::Button& button)
    {
        button.triggerClick();
        dispatchPendingMessages();
    }

    // As a mouse press does it: a click sent by the program leaves the button drawn pressed
    // until its next paint, which would show in pictures.
    static void press (juce::Button& button) { button.onClick(); }

    // Opens the overlay through the editor's own button, as a user does.
    void pressAboutButton() { press (EditorTestAccess::aboutButton (*editor)); }
};

class AboutCardLayout : public AboutOverlayTest, public ::testing::WithParamInterface<CardLayout> {};

// setScaleIndex runs the timer once, so the editor and overlay are resized before any bounds are
// read.
TEST_P (AboutCardLayout, CentresTheCardAndItsButtonsAtEveryScale)
{
    const auto& expected = GetParam();
    setScaleIndex (expected.scaleIndex);

    EXPECT_EQ (overlay().getBounds(), editor->getLocalBounds());
    EXPECT_EQ (AboutOverlayTestAccess::cardBounds (overlay()), expected.card);
    EXPECT_EQ (AboutOverlayTestAccess::buttonsTop (overlay()), expected.buttonsTop);

    for (int i = 0; i < 4; ++i)
    {
        auto* button = findButton (overlay(), buttonTexts[i]);
        // Stops here if a caption is missing, before the null button is dereferenced.
        ASSERT_NE (button, nullptr) << buttonTexts[i];
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (expected.buttonX[i], expected.buttonsTop, 115, 30)) << buttonTexts[i];
    }
}

// One test per row of cardLayouts.
INSTANTIATE_TEST_SUITE_P (FourScales, AboutCardLayout, ::testing::ValuesIn (cardLayouts));

TEST_F (AboutOverlayTest, AClickHidesItOnlyOutsideTheCard)
{
    struct Case
    {
        const char* where;
        juce::Point<float> position;
        bool staysVisible;
    };

    // At 1220 x 720 the card spans x 340 to 880 and y 110 to 610.
    const Case cases[] {
        { "on the card's text", { 600.0f, 300.0f }, true },
        { "on the card's top left corner", { 340.0f, 110.0f }, true },
        { "just inside the right and bottom edges", { 879.5f, 609.5f }, true },
        { "on the right edge", { 880.0f, 300.0f }, false },
        { "on the bottom edge", { 600.0f, 610.0f }, false },
        { "just left of the card", { 339.9f, 300.0f }, false },
        { "on the dimmed window", { 100.0f, 100.0f }, false },
    };

    // The card counts as half-open: its left and top edges are inside, its right and bottom edges
    // outside. Each pass shows the overlay again because the previous case may have hidden it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        pressAboutButton();
        ASSERT_TRUE (overlay().isVisible());

        // mouseDown is called directly with the built event rather than through a window's input
        // path.
        overlay().mouseDown (mouseDownAt (overlay(), c.position));
        EXPECT_EQ (overlay().isVisible(), c.staysVisible);
    }
}

TEST_F (AboutOverlayTest, LinksOpenTheirAddressesAndLeaveItOpenWhileCloseHidesIt)
{
    // Installed before any click, so no browser or mail program starts.
    RecordedLinks links;
    pressAboutButton();

    EXPECT_TRUE (overlay().isVisible());
    // Being the last child, the overlay is drawn above every section and is hit first by the
    // mouse.
    EXPECT_EQ (editor->getChildren().getLast(), &overlay());

    // Clicked in this order, so opened can be compared as an ordered list.
    for (const auto* text : { "Website", "Report a Bug", "License" })
        click (*findButton (overlay(), text));

    EXPECT_EQ (links.opened, juce::StringArray ({ "https://corvel.studio",
                                                  "mailto:support@corvel.studio?subject=Bug%20Report%20-%20Corvel%20Plugin",
                                                  "https://www.gnu.org/licenses/gpl-3.0.html" }));
    EXPECT_TRUE (overlay().isVisible());

    click (*findButton (overlay(), "Close"));
    EXPECT_FALSE (overlay().isVisible());
    // Close adds no address.
    EXPECT_EQ (links.opened.size(), 3);
}

TEST_F (AboutOverlayTest, EveryShowingLooksTheSameAndWritesNothing)
{
    // Every file and folder under home with its size, sorted so the comparison ignores iteration
    // order; any file created, deleted or resized shows up.
    const auto listHome = []
    {
        juce::StringArray paths;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("~"), true, "*", juce::File::findFilesAndDirectories))
            paths.add (entry.getFile().getFullPathName() + " " + juce::String (entry.getFileSize()));

        paths.sort (false);
        return paths;
    };

    const auto filesBefore = listHome();

    pressAboutButton();
    const auto first = editor->createComponentSnapshot (editor->getLocalBounds());
    // press rather than click, so the Close button is not drawn pressed the next time the overlay
    // shows.
    press (*findButton (overlay(), "Close"));
    EXPECT_FALSE (overlay().isVisible());

    pressAboutButton();
    const auto second = editor->createComponentSnapshot (editor->getLocalBounds());

    EXPECT_TRUE (editorPictures::samePixels (first, second));
    EXPECT_EQ (listHome(), filesBefore);
}

TEST_F (AboutOverlayTest, DrawsTheCardOverADimmedWindowAtEveryScale)
{
    for (const auto& layout : cardLayouts)
    {
        setScaleIndex (layout.scaleIndex);
        pressAboutButton();

        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        // The scale as a whole percent, used both to label failures and to name the saved picture.
        const auto percent = juce::roundToInt (VelafonAudioProcessorEditor::uiScaleFactors[layout.scaleIndex] * 100.0f);
        SCOPED_TRACE (percent);
        editorPictures::save (image, "about-" + juce::String (percent));

        // Card fill beside the text column.
        const auto card = layout.card;
        expectColourNear (image.getPixelAt ((int) card.getX() + 10, (int) card.getCentreY()), 0x15, 0x17, 0x1e, 1.0f);

        // The window's background in the left margin, darkened by black at alpha 0xbd.
        const auto y = image.getHeight() / 2;
        // Fraction of the way down the window; the background is a vertical gradient from the top
        // colour to the bottom one.
        const auto t = (float) y / (float) image.getHeight();
        // Interpolates a channel between the gradient's top and bottom values at t, then scales by
        // what a black overlay of alpha 0xbd leaves (about 0.26).
        const auto dimmed = [t] (int top, int bottom) { return ((float) top + t * (float) (bottom - top)) * (1.0f - 0xbd / 255.0f); };
        expectColourNear (image.getPixelAt (4, y), dimmed (0x14, 0x0e), dimmed (0x16, 0x0f), dimmed (0x1c, 0x13), 1.5f);
    }
}

TEST (AboutOverlayFirstLaunch, OnlyTheFirstEditorOfAUserShowsTheOverlay)
{
    TemporaryHome home;
    const auto marker = juce::File (home.path().string()).getChildFile (".config/Corvel Studio/Dorvane.seen");
    auto processor = std::make_unique<VelafonAudioProcessor>();

    // Creates and destroys an editor on each call; only the overlay's visibility right after
    // construction counts.
    const auto opensWithOverlay = [&]
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        auto* shell = dynamic_cast<VelafonAudioProcessorEditor*> (editor.get());
        return shell != nullptr && EditorTestAccess::aboutOverlay (*shell).isVisible();
    };

    ASSERT_FALSE (marker.exists());
    EXPECT_TRUE (opensWithOverlay());
    // The first editor leaves an empty marker file behind.
    EXPECT_TRUE (marker.existsAsFile());
    EXPECT_EQ (marker.getSize(), 0);

    EXPECT_FALSE (opensWithOverlay());
    EXPECT_FALSE (opensWithOverlay());

    // Deleting the marker makes the next editor a first launch again.
    ASSERT_TRUE (marker.deleteFile());
    EXPECT_TRUE (opensWithOverlay());
    EXPECT_FALSE (opensWithOverlay());

    // A folder where the marker belongs counts as no marker, every time.
    ASSERT_TRUE (marker.deleteFile());
    // A folder at the marker's path is left in place, so every editor still shows the overlay.
    ASSERT_TRUE (marker.createDirectory());
    EXPECT_TRUE (opensWithOverlay());
    EXPECT_TRUE (opensWithOverlay());
    EXPECT_TRUE (marker.isDirectory());
}

#if ! JUCE_WINDOWS
// Only where setenv and unsetenv exist.
TEST (AboutOverlayFirstLaunch, WithoutAUserFolderTheMarkerGoesToTheTemporaryFolderNeverToTheRoot)
{
    const juce::File rootConfig ("/.config");
    const juce::File rootFolder ("/Corvel Studio");

    // If these paths already exist, the final checks could neither pass nor prove anything.
    if (rootConfig.exists() || rootFolder.exists())
        GTEST_SKIP() << "the file-system root already holds what this test looks for";

    TemporaryHome home;
    const auto temp = juce::File (home.path().string()).getChildFile ("tmp");
    ASSERT_TRUE (temp.createDirectory());

    // The earlier value is saved so the environment can be restored exactly, including "unset".
    const auto* previousTemp = std::getenv ("TMPDIR");
    const juce::String savedTemp (previousTemp != nullptr ? previousTemp : "");

    // An empty home makes the per-user folder "/.config".
    ::setenv ("TMPDIR", temp.getFullPathName().toRawUTF8(), 1);
    ::setenv ("HOME", "", 1);

    // Called twice: the second call must find the marker the first one wrote.
    const auto first = AboutOverlay::isFirstLaunch ("Dorvane");
    const auto second = AboutOverlay::isFirstLaunch ("Dorvane");

    ::setenv ("HOME", home.path().c_str(), 1);

    // Restores TMPDIR as it was; if it was absent it is removed rather than left empty.
    if (previousTemp != nullptr)
        ::setenv ("TMPDIR", savedTemp.toRawUTF8(), 1);
    else
        ::unsetenv ("TMPDIR");

    EXPECT_TRUE (first);
    EXPECT_FALSE (second);
    EXPECT_TRUE (temp.getChildFile ("Corvel Studio/Dorvane.seen").existsAsFile());
    EXPECT_FALSE (rootConfig.exists());
    EXPECT_FALSE (rootFolder.exists());
}
#endif
