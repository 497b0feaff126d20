#include "EditorFixture.h"
#include "FilterPanelTestAccess.h"

#include "SetParameter.h"

namespace
{
    const char* const modelNames[] { "arp", "moog", "ms20", "sem" };
    const char* const scaleNames[] { "80", "100", "125", "150" };

    void savePicture (const juce::Image& image, const juce::String& name)
    {
        const auto folder = juce::File (DORVANE_EDITOR_PICTURES_DIR);
        ASSERT_TRUE (folder.createDirectory());

        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }
}

class FilterPanelPictures : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        EditorTestAccess::aboutOverlay (*editor).setVisible (false);
    }

    FilterPanel& panel() { return EditorTestAccess::filterPanel (*editor); }

    void showModel (int model)
    {
        setChoice ("filterModel", model);
        panel().timerCallback();
    }

    juce::Image snapshot() { return editor->createComponentSnapshot (panel().getBounds(), true, 1.0f); }
};

TEST_F (FilterPanelPictures, SavesEveryModelAtEveryScale)
{
    setPlain (*processor, "resonance", 0.6f);

    for (int scale = 0; scale < 4; ++scale)
    {
        setScaleIndex (scale);

        for (int model = 0; model < 4; ++model)
        {
            showModel (model);
            const auto image = snapshot();
            EXPECT_EQ (image.getBounds(), panel().getLocalBounds());
            savePicture (image, juce::String ("filter-") + modelNames[model] + "-" + scaleNames[scale]);
        }

        savePicture (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f),
                     juce::String ("editor-") + scaleNames[scale]);
    }
}
