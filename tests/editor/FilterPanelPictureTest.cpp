/*
 * Renders the filter panel to images and checks single pixels, so that the response curve, the
 * cutoff marker, the grid lines and the box edge land where the layout arithmetic puts them; it
 * also saves a snapshot of each filter model at each of the four scales. Before each test the
 * fixture hides the about overlay. showModel writes the model choice and then calls the panel's
 * timerCallback directly, so the new model shows without waiting for a real timer. Every snapshot
 * covers the panel's bounds inside the editor, so image coordinates are panel-local.
 */
#include "EditorFixture.h"
#include "EditorPictures.h"
#include "FilterPanelTestAccess.h"

#include "SetParameter.h"

#include <limits>

namespace
{
    // Indexed by model number 0 to 3 to build file names, so the order must follow the model
    // indices that showModel writes.
    const char* const modelNames[] { "arp", "moog", "ms20", "sem" };
    using editorPictures::scaleNames;
}

class FilterPanelPictures : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Hidden before any snapshot, so nothing the overlay paints ends up in the captured
        // pixels.
        EditorTestAccess::aboutOverlay (*editor).setVisible (false);
    }

    FilterPanel& panel() { return EditorTestAccess::filterPanel (*editor); }

    void showModel (int model)
    {
        setChoice ("filterModel", model);
        // Run by hand after the parameter write so the panel shows the new model in this same
        // call.
        panel().timerCallback();
    }

    // The area is the panel's rectangle in editor coordinates; children are included, and scale
    // 1.0 gives one image pixel per logical pixel.
    juce::Image snapshot() { return editor->createComponentSnapshot (panel().getBounds(), true, 1.0f); }
};

TEST_F (FilterPanelPictures, SavesEveryModelAtEveryScale)
{
    // Set once before the loops, so every saved picture uses the same resonance.
    setPlain (*processor, "resonance", 0.6f);

    for (int scale = 0; scale < 4; ++scale)
    {
        setScaleIndex (scale);

        for (int model = 0; model < 4; ++model)
        {
            showModel (model);
            const auto image = snapshot();
            // The image must be exactly panel-sized, which the pixel coordinates in the other
            // tests rely on.
            EXPECT_EQ (image.getBounds(), panel().getLocalBounds());
            editorPictures::save (image, juce::String ("filter-") + modelNames[model] + "-" + scaleNames[scale]);
        }

        // Taken after the model loop, so each whole-editor picture shows the last model shown,
        // index 3.
        editorPictures::save (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f),
                     juce::String ("editor-") + scaleNames[scale]);
    }
}

namespace
{
    // The channels are cast to int before subtracting, so a redder pixel gives a negative number
    // instead of an unsigned wrap; tests compare this tint between neighbouring columns.
    int greenOverRed (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return (int) c.getGreen() - (int) c.getRed();
    }

    // A pixel counts as stroke only when all three channel thresholds hold at once.
    bool isStroke (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return c.getRed() < 0x50 && c.getGreen() > 0xb0 && c.getBlue() > 0xa0;
    }

    using editorPictures::samePixels;
}

TEST_F (FilterPanelPictures, CurveAndMarkerSitWhereTheyShouldAtFullSize)
{
    // Index 1 is the 100 % scale that the row figures below and the display test's area100 assume.
    setScaleIndex (1);
    showModel (0);
    setPlain (*processor, "cutoff", 1000.0f);

    // ARP at 1 kHz, resonance 0: -6.02 dB at the cutoff column 240, row 66 + 108.7 * 0.6003 = 131.25.
    setPlain (*processor, "resonance", 0.0f);
    auto image = snapshot();
    // Rows 125 and 137, six above and below, must be clear, so the stroke crosses the column near
    // 131 and not somewhere in a wide band.
    EXPECT_TRUE (isStroke (image, 240, 131));
    EXPECT_FALSE (isStroke (image, 240, 125));
    EXPECT_FALSE (isStroke (image, 240, 137));
    // Row 73 is where the resonant peak sits, so it must be empty at resonance 0.
    EXPECT_FALSE (isStroke (image, 240, 73));

    // Resonance 1: +26.02 dB, row 66 + 108.7 * 0.0663 = 73.21.
    setPlain (*processor, "resonance", 1.0f);
    image = snapshot();
    EXPECT_TRUE (isStroke (image, 240, 73));
    EXPECT_FALSE (isStroke (image, 240, 131));

    // The marker takes column 239 (1 kHz at 239.96 in the curve area); the box's 1 kHz grid line
    // takes column 240, which is white and adds no tint. Row 100 is above the curve there.
    const auto neighbour = greenOverRed (image, 243, 100);
    // The marker column must be at least 40 greener-over-red than column 243, which holds no
    // marker or grid line.
    EXPECT_GT (greenOverRed (image, 239, 100), neighbour + 40);
    EXPECT_NEAR (greenOverRed (image, 240, 100), neighbour, 6);
    EXPECT_GT (image.getPixelAt (240, 100).getBrightness(), image.getPixelAt (243, 100).getBrightness());

    // Horizontal grid lines at rows 92 and 148, where the curve is far away.
    for (const auto row : { 92, 148 })
        EXPECT_GT (image.getPixelAt (60, row).getBrightness(), image.getPixelAt (60, row + 2).getBrightness()) << row;
}

TEST_F (FilterPanelPictures, AtEightyPercentTheBoxEndsAboveTheKnobRow)
{
    setScaleIndex (0);
    showModel (0);
    const auto image = snapshot();

    // The box (64 to 131) ends six rows above the knob row at 137; below it only the card shows.
    EXPECT_EQ (image.getPixelAt (100, 134), image.getPixelAt (5, 134));
    // Row 128 is still inside the box, so there the pixel must differ from the bare card at x 5.
    EXPECT_NE (image.getPixelAt (100, 128), image.getPixelAt (5, 128));
}

TEST_F (FilterPanelPictures, NonFiniteCurveInputsDrawTheDefaultCurve)
{
    setScaleIndex (1);

    // Each input is paired with a model whose curve the test first proves it moves.
    const std::pair<int, const char*> inputs[] = { { 0, "cutoff" }, { 1, "resonance" }, { 2, "ms20HpCutoff" },
                                                   { 2, "ms20LpCutoff" }, { 3, "semModeMorph" } };

    for (const auto& [model, id] : inputs)
    {
        showModel (model);
        auto* parameter = processor->apvts.getParameter (id);
        // Reset to the default first, so atDefault is the reference picture for this input.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        const auto atDefault = snapshot();

        // 0.8 is a normalized position, converted to the plain value that setPlain expects.
        setPlain (*processor, id, parameter->convertFrom0to1 (0.8f));
        // Moving the input must change the picture; otherwise the non-finite checks below would
        // pass without testing anything.
        EXPECT_FALSE (samePixels (snapshot(), atDefault)) << id;

        for (const auto broken : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        {
            // Behind the knob's back: only the curve reads the raw value.
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
            processor->apvts.getRawParameterValue (id)->store (broken);
            // The picture must match the default one pixel for pixel, so a non-finite input is
            // drawn as if the parameter held its default.
            EXPECT_TRUE (samePixels (snapshot(), atDefault)) << id << " " << broken;
        }

        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
}
