#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    /** A bare virtual X server runs no window manager, so the atoms a window manager would have
        made (WM_PROTOCOLS and its kin) do not exist, and a window that names them is refused.
        Making them once, before any window opens, stands in for the window manager. The
        connection stays open so that the server keeps them.
    */
    struct WindowManagerAtoms
    {
        WindowManagerAtoms()
        {
            if (display == nullptr)
                return;

            const char* const names[] = {
                "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                "_NET_WM_PING", "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE",
                "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
                "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                "_XEMBED", "_XEMBED_INFO",
            };

            for (auto* name : names)
                XInternAtom (display, name, False);

            XSync (display, False);
        }

        ~WindowManagerAtoms()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        /** What the screen shows in an area, read back from the X server. */
        juce::Image capture (juce::Rectangle<int> area) const
        {
            juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
            auto* x = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                 (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
            if (x == nullptr)
                return {};

            for (int py = 0; py < area.getHeight(); ++py)
                for (int px = 0; px < area.getWidth(); ++px)
                    image.setPixelAt (px, py, juce::Colour ((juce::uint32) XGetPixel (x, px, py) | 0xff000000u));

            XDestroyImage (x);
            return image;
        }

        Display* display = XOpenDisplay (nullptr);
    };

    const WindowManagerAtoms windowManagerAtoms;

    /** Keeps a host's audio thread running beside the message thread, as a real host does. */
    class AudioThread
    {
    public:
        explicit AudioThread (HostedPlugin& hosted)
            : thread ([this, &hosted]
              {
                  juce::AudioBuffer<float> buffer (2, 512);
                  juce::Random random (1);

                  while (! stop.load())
                  {
                      for (int ch = 0; ch < 2; ++ch)
                          for (int i = 0; i < buffer.getNumSamples(); ++i)
                              buffer.setSample (ch, i, 0.1f * (random.nextFloat() * 2.0f - 1.0f));

                      hosted.process (buffer);
                      ++blocks;
                      std::this_thread::sleep_for (std::chrono::milliseconds (2));
                  }
              })
        {
        }

        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

        std::atomic<int> blocks { 0 };

    private:
        std::atomic<bool> stop { false };
        std::thread thread;
    };

    void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** The plug-in's view inside a window on the desktop, the way a host shows it: the window
        follows the view's size, and the view is deleted before the window.
    */
    class OpenEditor : private juce::ComponentListener
    {
    public:
        explicit OpenEditor (HostedPlugin& hosted)
            : editor (hosted.plugin().createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;

            window.addToDesktop (0);
            window.addAndMakeVisible (*editor);
            editor->addComponentListener (this);
            componentMovedOrResized (*editor, false, true);
            window.setVisible (true);
        }

        ~OpenEditor() override
        {
            if (editor == nullptr)
                return;

            // JUCE 7.0.5's hosting side answers each reconfiguration of the embedded view with an
            // asynchronous call that captures the embedding component, and tearing the view down
            // reconfigures it; deleting the component with such a call still queued crashes the
            // host. So the test host first takes the view off the screen, which lets go of the
            // embedded window while the component lives, and lets the queue run before deleting.
            runMessageLoop (100);
            window.removeChildComponent (editor.get());
            runMessageLoop (200);

            editor->removeComponentListener (this);
            editor->getAudioProcessor()->editorBeingDeleted (editor.get());
            editor.reset();
        }

        juce::Component window;
        std::unique_ptr<juce::AudioProcessorEditor> editor;

    private:
        void componentMovedOrResized (juce::Component& c, bool, bool) override
        {
            window.setSize (c.getWidth(), c.getHeight());
        }
    };


    juce::Rectangle<int> sizeOf (const juce::Component& c)
    {
        return { c.getWidth(), c.getHeight() };
    }

    /** Runs the message loop until the view has the size or a few seconds have passed; a busy
        machine may deliver the editor's 100 ms ticks late. */
    juce::Rectangle<int> sizeAfterSettling (const juce::Component& c, juce::Rectangle<int> expected)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;

        while (sizeOf (c) != expected && juce::Time::getMillisecondCounter() < deadline)
            runMessageLoop (20);

        runMessageLoop (100);
        return sizeOf (c);
    }

    /** Keeps what the window shows as a picture in the build tree, and returns it. */
    juce::Image screenshot (const juce::Component& window, const juce::String& name)
    {
        const auto image = windowManagerAtoms.capture (window.getScreenBounds());
        const auto folder = juce::File (DORVANE_PICTURE_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (image.isValid() && out.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, out);

        return image;
    }

    /** The plug-in drew its window: the background gradient's top in a corner, a card's fill inside. */
    void expectDrawnWindow (const juce::Image& image)
    {
        ASSERT_TRUE (image.isValid());
        const auto corner = image.getPixelAt (2, 2);
        EXPECT_NEAR (corner.getRed(), 0x14, 2);
        EXPECT_NEAR (corner.getGreen(), 0x16, 2);
        EXPECT_NEAR (corner.getBlue(), 0x1c, 2);
        EXPECT_NE (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2), corner);
    }

    /** The About card is up: the window around it is dimmed below the background's top colour. */
    void expectAboutCard (const juce::Image& image)
    {
        ASSERT_TRUE (image.isValid());
        const auto corner = image.getPixelAt (2, 2);
        EXPECT_LT (corner.getBlue(), 0x1c - 4);
        EXPECT_NE (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2), corner);
    }
}

// The window the host shows takes the plug-in's size: the designed size at 100 %, and the scaled
// size within the editor's next ticks when "UI Scale" changes, also when the view is reopened. The
// first view a user ever opens shows the About card; later ones show the window itself.
TEST (HostEditorWindow, OpensScalesReopensAndClosesWhileAudioRuns)
{
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr) << "needs a display";

    HostedPlugin hosted;
    AudioThread audio (hosted);

    {
        OpenEditor open (hosted);
        ASSERT_NE (open.editor, nullptr);
        EXPECT_EQ (sizeAfterSettling (*open.editor, { 1220, 720 }), juce::Rectangle<int> (1220, 720));
        runMessageLoop (300);
        EXPECT_TRUE (open.window.isOnDesktop());
        expectAboutCard (screenshot (*open.editor, "hosted-window-first-launch"));

        hosted.set ("uiScale", 3.0f);
        EXPECT_EQ (sizeAfterSettling (*open.editor, { 1830, 1080 }), juce::Rectangle<int> (1830, 1080));
    }

    runMessageLoop (100);

    {
        OpenEditor reopened (hosted);
        ASSERT_NE (reopened.editor, nullptr);
        EXPECT_EQ (sizeAfterSettling (*reopened.editor, { 1830, 1080 }), juce::Rectangle<int> (1830, 1080));
        runMessageLoop (300);
        expectDrawnWindow (screenshot (*reopened.editor, "hosted-window-150"));

        const std::pair<float, juce::Rectangle<int>> scales[] { { 0.0f, { 976, 576 } },
                                                                { 2.0f, { 1525, 900 } },
                                                                { 1.0f, { 1220, 720 } } };
        for (const auto& [index, size] : scales)
        {
            hosted.set ("uiScale", index);
            EXPECT_EQ (sizeAfterSettling (*reopened.editor, size), size);
            runMessageLoop (300);
            expectDrawnWindow (screenshot (*reopened.editor, "hosted-window-" + juce::String (size.getWidth() * 100 / 1220)));
        }
    }

    // Open and close a few more times while blocks keep coming.
    for (int i = 0; i < 3; ++i)
    {
        OpenEditor brief (hosted);
        ASSERT_NE (brief.editor, nullptr);
        runMessageLoop (50);
    }

    runMessageLoop (100);
    EXPECT_GT (audio.blocks.load(), 50);
}
