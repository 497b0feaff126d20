#include "EditorFixture.h"
#include "EditorPictures.h"

#include "SetParameter.h"

class PanelPictures : public EditorFixture
{
protected:
    /** Renders a section as the window shows it and saves it as <name>-<scale>.png for a person to look at. */
    void savePicture (juce::Component& panel, const juce::String& name, int scaleIndex)
    {
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds());
        EXPECT_EQ (image.getBounds(), panel.getLocalBounds()) << name;

        editorPictures::save (image, name + "-" + editorPictures::scaleNames[scaleIndex]);
    }
};

TEST_F (PanelPictures, SavesTheModulationPanelsAtEveryScale)
{
    // Settings that show every kind of control: a synced LFO, a random shape and a busy slot.
    setPlain (*processor, "lfo1Depth", 0.7f);
    setPlain (*processor, "lfo1Phase", 45.0f);
    setPlain (*processor, "lfo2Sync", 1.0f);
    setPlain (*processor, "lfo2SyncDiv", 2.0f);
    setPlain (*processor, "lfo2Shape", 5.0f);
    setPlain (*processor, "env2Amount", -0.4f);
    setPlain (*processor, "mod1Source", 1.0f);
    setPlain (*processor, "mod1Dest", 1.0f);
    setPlain (*processor, "mod1Amount", 0.5f);
    setPlain (*processor, "mod1Enabled", 1.0f);
    setPlain (*processor, "mod4Source", 5.0f);
    setPlain (*processor, "mod4Dest", 7.0f);
    setPlain (*processor, "mod4Amount", -1.0f);

    for (int scaleIndex = 0; scaleIndex < 4; ++scaleIndex)
    {
        setScaleIndex (scaleIndex);
        auto& e = *editor;

        savePicture (EditorTestAccess::lfo1Panel (e), "lfo1", scaleIndex);
        savePicture (EditorTestAccess::lfo2Panel (e), "lfo2", scaleIndex);
        savePicture (EditorTestAccess::env1Panel (e), "env1", scaleIndex);
        savePicture (EditorTestAccess::env2Panel (e), "env2", scaleIndex);
        savePicture (EditorTestAccess::modMatrixPanel (e), "modmatrix", scaleIndex);
    }
}
