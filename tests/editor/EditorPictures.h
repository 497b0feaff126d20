#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** The pictures the editor tests keep in the build tree for people to look at, and the pixel
    comparison they share.
*/
namespace editorPictures
{
    inline const char* const scaleNames[] { "80", "100", "125", "150" };

    /** Writes the image as <name>.png into the pictures folder, replacing an older one. */
    inline void save (const juce::Image& image, const juce::String& name)
    {
        const juce::File folder (DORVANE_PICTURE_DIR);
        ASSERT_TRUE (folder.createDirectory().wasOk());

        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();

        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream)) << file.getFullPathName();
    }

    inline bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}
