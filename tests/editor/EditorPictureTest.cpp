#include "EditorFixture.h"
#include "EditorPictures.h"

namespace
{
    using editorPictures::scaleNames;

    int channelDistance (juce::Colour a, juce::Colour b)
    {
        return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()) });
    }

    // Whether any pixel of the area has the colour: text is anti-aliased, but its strokes' cores are solid.
    bool areaContains (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (channelDistance (image.getPixelAt (x, y), colour) <= tolerance)
                    return true;

        return false;
    }

    std::string scaleName (const ::testing::TestParamInfo<int>& param)
    {
        return std::string ("Scale") + scaleNames[param.param];
    }

    juce::Colour background (int y, int height)
    {
        // The window's vertical gradient, lighter at the top.
        return juce::Colour (0xff14161c).interpolatedWith (juce::Colour (0xff0e0f13), (float) y / (float) height);
    }
}

class EditorPicture : public EditorFixture, public ::testing::WithParamInterface<int> {};

TEST_P (EditorPicture, PaintsTheFrameAndKeepsAPicture)
{
    setScaleIndex (GetParam());
    auto& e = *editor;

    // The first window a user opens shows the About card over everything; this picture is of the window.
    EditorTestAccess::aboutOverlay (e).setVisible (false);
    const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);

    editorPictures::save (image, juce::String ("editor-") + scaleNames[GetParam()]);

    const auto H = e.getHeight();

    // Background gradient: both ends, in the margin left of every section.
    EXPECT_LE (channelDistance (image.getPixelAt (2, 1), background (1, H)), 2);
    EXPECT_LE (channelDistance (image.getPixelAt (2, H - 2), background (H - 2, H)), 2);

    // A section card: its outline on the left edge, its fill just inside, both over the background.
    const auto card = EditorTestAccess::env1Panel (e).getBounds();
    const auto y = card.getCentreY();
    const auto fill = background (y, H).overlaidWith (juce::Colour (0xf01a1d24));
    EXPECT_LE (channelDistance (image.getPixelAt (card.getX() + 3, y), fill), 2);
    EXPECT_LE (channelDistance (image.getPixelAt (card.getX(), y), fill.overlaidWith (juce::Colour (0x24ffffff))), 3);

    // Titles: the card's grey title in its title box, the product name in white in the top bar.
    EXPECT_TRUE (areaContains (image, { card.getX() + 12, card.getY() + 8, 120, 22 }, juce::Colour (0xff878e9c), 8));
    const auto bar = EditorTestAccess::topBar (e).getBounds();
    EXPECT_TRUE (areaContains (image, { bar.getCentreX() - 60, bar.getY() + 22, 120, bar.getHeight() - 30 },
                               juce::Colours::white, 8));
}

INSTANTIATE_TEST_SUITE_P (FourScales, EditorPicture, ::testing::Values (0, 1, 2, 3), scaleName);
