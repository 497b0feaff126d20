/*
 * Drives the preset workflow through the editor's top bar: the "<" and ">" buttons, the preset
 * combo box and the Save dialog. Each table case lays out the preset folder, opens the editor on a
 * given preset and may change a file behind the manager. It then runs its steps and checks the
 * manager's name and index, the box's items and text, which files appeared, what the saved preset
 * holds, and whether an error dialog stays open. Further tests cover the dialog's look and
 * placement, closing the editor or unloading the plug-in while the dialog is up, a host state
 * restore followed by one timer tick, and a preset file that fails to load.
 */
#include "../unit/PresetTestSupport.h"
#include "TestDocuments.h"
#include "EditorTestAccess.h"
#include "FindChild.h"
#include "MessageLoop.h"
#include "ScopedDisplay.h"
#include "editor/CustomLookAndFeel.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
    // Done to the folder after the editor opened: add copies the folder's first preset under a new
    // name, remove deletes a file, and occupy puts a directory where a preset file would go, so
    // that writing it fails.
    enum class Change { none, add, remove, occupy };
    enum class Action { previous, next, select, save, cancel };

    struct Step
    {
        Action action;
        juce::String text;               // the preset to pick, or what is typed into the dialog
        // When set, the dialog's name field must offer exactly this before anything is typed.
        std::optional<juce::String> proposed = {}; // the name the dialog must offer
    };

    struct WorkflowCase
    {
        const char* what;
        std::vector<juce::String> folder;
        juce::String current;            // "Init": no preset loaded since the plug-in was created
        Change change;                   // done to the folder behind the manager, after the editor opened
        // The preset file that the change acts on.
        juce::String changed;
        std::vector<Step> steps;

        // Expected results: the manager's current name and index (-1 when it is on no listed
        // preset), the box's items and text, the files created, and whether the dialog is still
        // open.
        juce::String name;
        int index;
        std::vector<juce::String> items;
        juce::String text;
        std::vector<juce::String> written; // preset files that appear
        juce::String saved;                // the preset whose file now holds the edited state
        bool dialogOpen;
    };

    void PrintTo (const WorkflowCase& c, std::ostream* os)
    {
        *os << c.what;
    }

    // The state a save must write: a cutoff that none of the laid-out presets holds.
    constexpr float editedCutoff = 1234.0f;

    // The folder most cases start from, in the order the box lists it.
    const std::vector<juce::String> three { "01 - Init", "02 - Warm LP", "Lead" };

    // Takes the list by value and appends to the copy, so three itself stays unchanged.
    std::vector<juce::String> plus (std::vector<juce::String> names, std::initializer_list<juce::String> more)
    {
        names.insert (names.end(), more);
        return names;
    }

    // In the case "next skips a file deleted behind the manager", the rescan leaves two files, so
    // ">" from index 0 lands on Lead at index 1. The box still lists all three because nothing
    // refreshed it. A save does refresh it, which is why Mellow appears in the items of the case
    // that adds it.
    const WorkflowCase workflowCases[] {
        { "next", three, "02 - Warm LP", Change::none, {}, { { Action::next, {} } },
          "Lead", 2, three, "Lead", {}, {}, false },
        { "next wraps from the last", three, "Lead", Change::none, {}, { { Action::next, {} } },
          "01 - Init", 0, three, "01 - Init", {}, {}, false },
        { "previous wraps from the first", three, "01 - Init", Change::none, {}, { { Action::previous, {} } },
          "Lead", 2, three, "Lead", {}, {}, false },
        { "previous", three, "Lead", Change::none, {}, { { Action::previous, {} } },
          "02 - Warm LP", 1, three, "02 - Warm LP", {}, {}, false },
        { "next from no listed preset goes to the first", three, "Init", Change::none, {}, { { Action::next, {} } },
          "01 - Init", 0, three, "01 - Init", {}, {}, false },
        { "previous from no listed preset goes to the last", three, "Init", Change::none, {}, { { Action::previous, {} } },
          "Lead", 2, three, "Lead", {}, {}, false },
        { "next in an empty folder", {}, "Init", Change::none, {}, { { Action::next, {} } },
          "Init", -1, {}, "Init", {}, {}, false },
        { "previous in an empty folder", {}, "Init", Change::none, {}, { { Action::previous, {} } },
          "Init", -1, {}, "Init", {}, {}, false },
        { "next reaches a file added behind the manager; the box shows it as text", three, "Lead", Change::add, "Mellow",
          { { Action::next, {} } },
          "Mellow", 3, three, "Mellow", {}, {}, false },
        { "next skips a file deleted behind the manager", three, "01 - Init", Change::remove, "02 - Warm LP",
          { { Action::next, {} } },
          "Lead", 1, three, "Lead", {}, {}, false },
        { "select", three, "01 - Init", Change::none, {}, { { Action::select, "Lead" } },
          "Lead", 2, three, "Lead", {}, {}, false },
        { "selecting a deleted preset snaps back", three, "02 - Warm LP", Change::remove, "Lead",
          { { Action::select, "Lead" } },
          "02 - Warm LP", 1, three, "02 - Warm LP", {}, {}, false },
        { "save from Init offers My Preset", three, "Init", Change::none, {},
          { { Action::save, {}, juce::String ("My Preset") } },
          "My Preset", 3, plus (three, { "My Preset" }), "My Preset", { "My Preset" }, "My Preset", false },
        { "save offers 01 - Init unchanged and overwrites it", three, "01 - Init", Change::none, {},
          { { Action::save, {}, juce::String ("01 - Init") } },
          "01 - Init", 0, three, "01 - Init", {}, "01 - Init", false },
        { "save trims the name", three, "02 - Warm LP", Change::none, {},
          { { Action::save, "  Night Drive  ", juce::String ("02 - Warm LP") } },
          "Night Drive", 3, plus (three, { "Night Drive" }), "Night Drive", { "Night Drive" }, "Night Drive", false },
        { "save with only spaces saves nothing", three, "Lead", Change::none, {}, { { Action::save, "   " } },
          "Lead", 2, three, "Lead", {}, {}, false },
        { "cancel saves nothing", three, "Lead", Change::none, {}, { { Action::cancel, "Other" } },
          "Lead", 2, three, "Lead", {}, {}, false },
        { "a refused name keeps the dialog open", three, "Lead", Change::none, {}, { { Action::save, "a/b" } },
          "Lead", 2, three, "Lead", {}, {}, true },
        { "a failed write keeps the dialog open", three, "Lead", Change::occupy, "Blocked", { { Action::save, "Blocked" } },
          "Lead", 2, three, "Lead", {}, {}, true },
        { "save lists a file added behind the manager", three, "Lead", Change::add, "Mellow", { { Action::save, "New" } },
          "New", 4, plus (three, { "Mellow", "New" }), "New", { "New" }, "New", false },
        { "steps go on from a saved preset", three, "Lead", Change::none, {},
          { { Action::save, "Zed" }, { Action::next, {} } },
          "01 - Init", 0, plus (three, { "Zed" }), "01 - Init", { "Zed" }, "Zed", false },
    };
} // namespace

/** A plug-in with its editor open in a fresh home folder whose preset folder the test lays out. */
class PresetWorkflowTest : public PresetTest
{
protected:
    void TearDown() override
    {
        // The editor refers to the processor, so it goes first. Messages posted during destruction
        // are then delivered before the next test.
        editor.reset();
        processor.reset();
        dispatchPendingMessages();
    }

    /** Leaves only the named presets in the folder; the factory set has been installed once. */
    void layOutFolder (const std::vector<juce::String>& names)
    {
        // A separate processor whose manager writes each named preset with its default state,
        // after every existing preset file in the folder has been deleted.
        auto setup = makeProcessor();

        for (const auto& file : presetPath().findChildFiles (juce::File::findFiles, false, "*.kvpreset"))
            ASSERT_TRUE (file.deleteFile());

        for (const auto& name : names)
            ASSERT_TRUE (setup->presetManager.savePreset (name));
    }

    void openEditor (const juce::String& current)
    {
        // A fresh processor, so its manager scans the folder exactly as laid out. "Init" loads
        // nothing, and any other name must load.
        processor = makeProcessor();

        if (current != "Init")
        {
            processor->presetManager.loadPreset (current);
            ASSERT_EQ (processor->presetManager.getCurrentPresetName(), current);
        }

        // createEditor returns the base editor type; the cast gives access to the editor's members
        // and would be null for another type.
        editor.reset (dynamic_cast<VelafonAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
    }

    TopBarComponent& topBar() { return EditorTestAccess::topBar (*editor); }

    juce::ComboBox& presetBox()
    {
        // The preset box comes before the scale box.
        auto* box = findChild<juce::ComboBox> (topBar());
        EXPECT_NE (box, nullptr);
        return *box;
    }

    // Reads the item texts in box order, for comparison with a case's expected list.
    std::vector<juce::String> boxItems()
    {
        std::vector<juce::String> items;

        for (int i = 0; i < presetBox().getNumItems(); ++i)
            items.push_back (presetBox().getItemText (i));

        return items;
    }

    void click (const juce::String& buttonText)
    {
        auto* button = findButton (topBar(), buttonText);
        ASSERT_NE (button, nullptr) << buttonText;
        // A JUCE triggerClick is delivered through the message queue, so its effects only show
        // after the dispatch.
        button->triggerClick();
        dispatchPendingMessages();
    }

    juce::AlertWindow* dialog() const
    {
        // The dialog opens as a child of the editor, not on the desktop, so it is found among the
        // editor's children, and it is null when none is open.
        return findChild<juce::AlertWindow> (*editor);
    }

    juce::AlertWindow& openDialog()
    {
        click ("Save");
        auto* window = dialog();
        EXPECT_NE (window, nullptr);
        return *window;
    }

    void run (const Step& step)
    {
        switch (step.action)
        {
            case Action::previous: click ("<"); break;
            case Action::next:     click (">"); break;

            case Action::select:
            {
                // Looks up the item position by text, and the case stops if the box does not list
                // that preset.
                const auto index = juce::StringArray (boxItems().data(), (int) boxItems().size()).indexOf (step.text);
                ASSERT_GE (index, 0) << step.text;
                // The synchronous notification runs the box's change handler before the checks.
                presetBox().setSelectedItemIndex (index, juce::sendNotificationSync);
                break;
            }

            case Action::save:
            case Action::cancel:
            {
                // The edited cutoff lets a reader recognise a saved file. It is also set for
                // cancel, where no file may then hold it.
                setPlain (*processor, "cutoff", editedCutoff);
                auto& window = openDialog();
                auto* field = window.getTextEditor ("name");
                ASSERT_NE (field, nullptr);

                if (step.proposed.has_value())
                {
                    EXPECT_EQ (field->getText(), *step.proposed);
                }

                // With no text, the offered name is saved as it stands, as in "save from Init
                // offers My Preset".
                if (step.text.isNotEmpty())
                    field->setText (step.text);

                // The dialog's answer arrives with a later message, so the dispatch is needed
                // before any checks.
                window.triggerButtonClick (step.action == Action::save ? "Save" : "Cancel");
                dispatchPendingMessages();
                break;
            }
        }
    }

    ScopedDisplay display;
    std::unique_ptr<VelafonAudioProcessor> processor;
    // Members are destroyed in reverse order, so the editor still goes before the processor it
    // refers to.
    std::unique_ptr<VelafonAudioProcessorEditor> editor;
};

class PresetWorkflowTable : public PresetWorkflowTest, public ::testing::WithParamInterface<WorkflowCase> {};

TEST_P (PresetWorkflowTable, LeavesTheManagerAndTheBoxAsAUserExpects)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.what);

    layOutFolder (c.folder);
    openEditor (c.current);

    switch (c.change)
    {
        case Change::none:   break;
        // The folder must not be empty for this case, since the first file is the copy's source.
        case Change::add:    ASSERT_TRUE (presetFile (c.folder.front()).copyFileTo (presetFile (c.changed))); break;
        case Change::remove: ASSERT_TRUE (presetFile (c.changed).deleteFile()); break;
        // A directory at the preset's path makes writing that preset fail.
        case Change::occupy: ASSERT_TRUE (presetFile (c.changed).createDirectory()); break;
    }

    // Taken after the change, so only files created by the steps count as new.
    const auto filesBefore = filesInHome();

    for (const auto& step : c.steps)
        run (step);

    const auto& manager = processor->presetManager;
    EXPECT_EQ (manager.getCurrentPresetName(), c.name);
    EXPECT_EQ (manager.getCurrentIndex(), c.index);
    EXPECT_EQ (boxItems(), c.items);
    EXPECT_EQ (presetBox().getText(), c.text);

    // A listed name is selected as its item, anything else is shown as plain text.
    const auto listed = std::find (c.items.begin(), c.items.end(), c.text);
    // Item ids are positions + 1, and 0 means plain text. For example, "Lead" in three gives 3,
    // and "Mellow", which is not listed in the box, gives 0.
    EXPECT_EQ (presetBox().getSelectedId(), listed == c.items.end() ? 0 : (int) (listed - c.items.begin()) + 1);

    auto expectedFiles = filesBefore;

    // Each expected new file is added as a path relative to the test's home folder, matching what
    // filesInHome lists.
    for (const auto& name : c.written)
        expectedFiles.insert (presetFile (name).getRelativePathFrom (juce::File (home.path().string())).toStdString());

    EXPECT_EQ (filesInHome(), expectedFiles);

    if (c.saved.isNotEmpty())
    {
        // A fresh processor loads the saved preset, whose cutoff must be 1234, which shows that
        // the file holds the edited state.
        auto reader = makeProcessor();
        reader->presetManager.loadPreset (c.saved);
        EXPECT_EQ (reader->presetManager.getCurrentPresetName(), c.saved);
        EXPECT_NEAR (plain (*reader, "cutoff"), editedCutoff, 0.01f);
    }

    auto* window = dialog();
    // Only the refused-name and failed-write cases leave the dialog up, still modal and reporting
    // that the save failed.
    ASSERT_EQ (window != nullptr, c.dialogOpen);

    if (window != nullptr)
    {
        EXPECT_TRUE (window->isCurrentlyModal());
        EXPECT_TRUE (window->getDescription().contains ("Could not save"));
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, PresetWorkflowTable, ::testing::ValuesIn (workflowCases));

TEST_F (PresetWorkflowTest, TheDialogOpensOverTheEditorWithItsLookAndFeelAndTwoPlainButtons)
{
    openEditor ("Init");

    auto& window = openDialog();
    EXPECT_EQ (window.getName(), "Save Preset");
    EXPECT_TRUE (window.getDescription().contains ("Enter preset name:"));
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isCurrentlyModal());
    // The dialog is part of the editor rather than a separate desktop window, which is why it must
    // fit inside the editor's bounds.
    EXPECT_FALSE (window.isOnDesktop());
    EXPECT_TRUE (editor->getLocalBounds().contains (window.getBounds()));
    // Centred on the editor to within one pixel.
    EXPECT_LE (window.getBounds().getCentre().getDistanceFrom (editor->getLocalBounds().getCentre()), 1);
    EXPECT_NE (dynamic_cast<CustomLookAndFeel*> (&window.getLookAndFeel()), nullptr);

    ASSERT_EQ (window.getNumButtons(), 2);

    for (const auto* text : { "Save", "Cancel" })
    {
        auto* button = findButton (window, text);
        ASSERT_NE (button, nullptr) << text;

        // Neither button may be bound to Return, Escape or Space.
        for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey, juce::KeyPress::spaceKey })
            EXPECT_FALSE (button->isRegisteredForShortcut (juce::KeyPress (key))) << text;
    }

    // "Save" again while the dialog is open opens no second one.
    click ("Save");
    // Counts every AlertWindow child after the second "Save" click; exactly one must remain.
    int dialogs = 0;

    for (auto* child : editor->getChildren())
        dialogs += dynamic_cast<juce::AlertWindow*> (child) != nullptr ? 1 : 0;

    EXPECT_EQ (dialogs, 1);
}

TEST_F (PresetWorkflowTest, ClosingTheEditorClosesItsDialogAndALateAnswerSavesNothing)
{
    struct Case
    {
        const char* what;
        bool savePressedFirst; // the answer is on its way when the editor goes
        // Also destroys the processor right after the editor.
        bool unloadPlugin;
    };

    const Case cases[] {
        { "closed while open", false, false },
        { "closed after Save was pressed", true, false },
        { "plug-in unloaded while open", false, true },
        { "plug-in unloaded after Save was pressed", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        openEditor ("Init");

        // Counted before the dialog opens, so the final check shows the dialog left no top-level
        // window behind.
        const auto windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
        auto& window = openDialog();
        // Becomes null when the window is deleted, which shows that destroying the editor took its
        // dialog with it.
        juce::Component::SafePointer<juce::AlertWindow> watched (&window);
        window.getTextEditor ("name")->setText ("Late");

        if (c.savePressedFirst)
            window.exitModalState (1); // what its "Save" button does; the answer comes with the next message

        // Destroys the editor while its dialog is modal, possibly with an answer already queued.
        editor.reset();

        if (c.unloadPlugin)
            processor.reset();

        EXPECT_EQ (watched, nullptr);
        // Delivers any queued answer, which must not write "Late" or change the manager.
        dispatchPendingMessages();

        EXPECT_FALSE (presetFile ("Late").exists());
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);

        // Only when the plug-in stayed loaded, and then it must still be on Init.
        if (processor != nullptr)
        {
            EXPECT_EQ (processor->presetManager.getCurrentPresetName(), "Init");
        }

        // Each case starts from a new processor opened by openEditor.
        processor.reset();
    }
}

TEST_F (PresetWorkflowTest, TheBoxFollowsAHostStateRestoreWithinOneTick)
{
    layOutFolder (three);
    openEditor ("01 - Init");

    // A state as the host stores it, naming another preset.
    const auto stateNaming = [] (const juce::String& name)
    {
        // Builds the state bytes from another processor whose manager restored a tree carrying
        // only a preset name, so only the name differs from defaults.
        juce::MemoryBlock state;
        auto other = makeProcessor();
        other->presetManager.restoreFromState ([&]
        {
            juce::ValueTree tree ("PARAMETERS");
            tree.setProperty ("presetName", name, nullptr);
            return tree;
        }());
        other->getStateInformation (state);
        return state;
    };

    struct Case
    {
        juce::String restored;
        int selectedId;
    };

    // "Lead" is listed and becomes item id 3; "Gone" is not in the folder and shows as text with
    // id 0.
    for (const auto& c : { Case { "Lead", 3 }, Case { "Gone", 0 } })
    {
        SCOPED_TRACE (c.restored);
        const auto state = stateNaming (c.restored);
        processor->setStateInformation (state.getData(), (int) state.getSize());

        // One timer tick, called directly, must be enough for the box to follow the restore.
        editor->timerCallback();

        EXPECT_EQ (presetBox().getText(), c.restored);
        EXPECT_EQ (presetBox().getSelectedId(), c.selectedId);
        // A restore changes what the box shows but not its item list.
        EXPECT_EQ (boxItems(), three);
    }
}

TEST_F (PresetWorkflowTest, APresetFileNestedThousandsDeepLoadsNothingFromTheArrowOrTheBox)
{
    layOutFolder (three);
    // Named so that it is listed between "02 - Warm LP" and "Lead" in the box.
    ASSERT_TRUE (presetFile ("03 - Deep").replaceWithText (documents::parameterDocument (documents::crashingDepth)));
    const std::vector<juce::String> listed { "01 - Init", "02 - Warm LP", "03 - Deep", "Lead" };

    struct Case
    {
        const char* what;
        Step step;
        int index;                 // stepping moves on to the file that failed to load; picking it does not
        const char* nameAfterNext; // what the next ">" loads
    };

    const Case cases[] {
        { "stepped to with >", { Action::next, {} }, 2, "Lead" },
        { "picked from the box", { Action::select, "03 - Deep" }, 1, "02 - Warm LP" }, // the next ">" reaches it again
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        openEditor ("02 - Warm LP");
        setPlain (*processor, "cutoff", editedCutoff);
        // Captured after the cutoff edit, so any value a failed load changed would show up.
        const auto before = allValues (*processor);

        run (c.step);

        auto& manager = processor->presetManager;
        EXPECT_EQ (allValues (*processor), before);
        EXPECT_EQ (manager.getCurrentPresetName(), "02 - Warm LP");
        // Stepping moves the index onto the failing file at 2, while picking it leaves the index
        // at 1.
        EXPECT_EQ (manager.getCurrentIndex(), c.index);
        EXPECT_EQ (boxItems(), listed);
        EXPECT_EQ (presetBox().getText(), "02 - Warm LP");

        // From index 2 the next ">" reaches Lead; from index 1 it reaches the deep file again,
        // which loads nothing and leaves "02 - Warm LP".
        click (">");
        EXPECT_EQ (manager.getCurrentIndex(), c.index + 1);
        EXPECT_EQ (manager.getCurrentPresetName(), c.nameAfterNext);
        EXPECT_EQ (presetBox().getText(), c.nameAfterNext);

        // openEditor replaces the processor, so the editor that refers to it must be gone first.
        editor.reset();
    }
}
