/*
 * Tests PresetManager's handling of the preset folder: creating it, listing and sorting its files,
 * and checking names before they become file paths. It also covers saving, loading, stepping
 * through the list and carrying the current name through host state. Most tests make a processor,
 * often trim the folder with keepOnly, and drive the manager through its public calls. They then
 * check the current name, index and cutoff together, which expectCurrent bundles. Steps rescan the
 * folder, so several tests change files directly and check that the manager follows. The last test
 * calls the manager from two threads at once.
 */
#include "ExpectedFactoryPresets.h"
#include "PresetTestSupport.h"
#include "TestDocuments.h"
#include "presets/PresetManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <thread>

namespace
{
    // The factory preset names in table order, which is also the order the manager lists them in a
    // fresh folder.
    juce::StringArray factoryNames()
    {
        juce::StringArray names;

        for (const auto& preset : expected::factoryPresets())
            names.add (preset.name);

        return names;
    }

    // A state tree that carries only a preset name, for restoreFromState calls that must leave
    // parameters alone.
    juce::ValueTree stateNaming (const juce::String& presetName)
    {
        juce::ValueTree state ("PARAMETERS");
        state.setProperty ("presetName", presetName, nullptr);
        return state;
    }

    // Paths present after but not before, used to show that a save made exactly one file and
    // nothing elsewhere.
    std::set<std::string> added (const std::set<std::string>& before, const std::set<std::string>& after)
    {
        std::set<std::string> result;
        std::set_difference (after.begin(), after.end(), before.begin(), before.end(),
                             std::inserter (result, result.end()));
        return result;
    }
} // namespace

class PresetManagerTest : public PresetTest
{
protected:
    /** Leaves the folder with the given presets only, each saved with its own cutoff. */
    void keepOnly (VelafonAudioProcessor& p, const std::vector<std::pair<juce::String, float>>& presets)
    {
        // With every factory file gone, the list holds only the presets saved below.
        for (const auto& name : factoryNames())
            ASSERT_TRUE (presetFile (name).deleteFile());

        // Each save makes that preset current, so the last pair given is current when keepOnly
        // returns.
        for (const auto& [name, cutoff] : presets)
        {
            setPlain (p, "cutoff", cutoff);
            ASSERT_TRUE (p.presetManager.savePreset (name));
        }
    }

    /** The current name, its exact place in the list, and the cutoff it loaded. */
    static void expectCurrent (VelafonAudioProcessor& p, const juce::String& name, float cutoff)
    {
        auto& manager = p.presetManager;
        EXPECT_EQ (manager.getCurrentPresetName(), name);
        // The index must match where the name sits in the manager's list, so a name missing from
        // the list fails the -1 check too.
        EXPECT_EQ (manager.getCurrentIndex(), manager.getPresetNames().indexOf (name));
        EXPECT_NE (manager.getCurrentIndex(), -1);
        EXPECT_FLOAT_EQ (plain (p, "cutoff"), cutoff);
    }
};

TEST_F (PresetManagerTest, FirstConstructionCreatesTheFolderAndListsTheFactorySetWithNoCurrentPreset)
{
    ASSERT_FALSE (presetPath().exists());

    auto p = makeProcessor();
    auto& manager = p->presetManager;

    EXPECT_TRUE (presetPath().isDirectory());
    EXPECT_EQ (PresetManager::getPresetFolder(), presetPath());
    EXPECT_EQ (manager.getPresetNames(), factoryNames());
    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    // Init is a default name with no listed preset behind it, so the index is -1.
    EXPECT_EQ (manager.getCurrentIndex(), -1);

    // The constructor does not look the current name up, even when a preset of that name exists.
    ASSERT_TRUE (presetFile ("01 - Init").copyFileTo (presetFile ("Init")));
    auto second = makeProcessor();
    EXPECT_TRUE (second->presetManager.getPresetNames().contains ("Init"));
    EXPECT_EQ (second->presetManager.getCurrentIndex(), -1);
}

TEST_F (PresetManagerTest, OnlyNamesThatStandAsOneFileInsideTheFolderAreUsed)
{
    struct Case
    {
        juce::String name;
        bool accepted;
    };

    const auto eAcute = juce::String::charToString ((juce::juce_wchar) 0xe9); // two bytes in UTF-8
    // 246 x's plus the 9 bytes of .kvpreset make 255 bytes. One more x goes past that, and so do
    // 124 e-acutes (248 + 9 = 257), while 123 of them fit at 246 + 9 = 255.
    const auto longest = juce::String::repeatedString ("x", 255 - 9);        // 255 bytes with ".kvpreset"

    // Accepted names keep spaces, leading dots and tildes as given. Rejected ones are empty, are .
    // or .., or hold a slash or backslash, one of ?:*|<>" or a control character, or pass 255
    // bytes as a file name.
    const Case cases[] {
        { "My Preset", true },
        { "  padded  ", true },
        { "~x", true }, // read as another user's home by a plain child-file lookup
        { "~", true },
        { "...", true },
        { "a.b", true },
        { ".hidden", true },
        { "Caf" + eAcute, true },
        { longest, true },
        { juce::String::repeatedString (eAcute, 123), true },
        { "", false },
        { ".", false },
        { "..", false },
        { "../x", false },
        { "a/b", false },
        { "/abs", false },
        { "a\\b", false },
        { "..\\x", false },
        { "what?", false },
        { "a:b", false },
        { "a*b", false },
        { "a|b", false },
        { "<x>", false },
        { "say \"hi\"", false },
        { "tab\tname", false },
        { "line\nbreak", false },
        { juce::String::charToString (1), false },
        { longest + "x", false },
        { juce::String::repeatedString (eAcute, 124), false },
    };

    auto p = makeProcessor();
    auto& manager = p->presetManager;

    // A preset just outside the folder, where "../x" would lead.
    setPlain (*p, "cutoff", 4321.0f);
    // Saved with cutoff 4321 and moved beside the folder, so a load of ../x reaching it would show
    // 4321 instead of 1234.
    ASSERT_TRUE (manager.savePreset ("Outside"));
    ASSERT_TRUE (presetFile ("Outside").moveFileTo (presetPath().getSiblingFile ("x.kvpreset")));
    // Rescans so the moved file is out of the list before namesBefore records it.
    manager.scanPresets();

    // Where a name starting with "~" lands when it is taken for another user's home.
    const auto strayPresets = []
    {
        // Top level only: any *.kvpreset in the working directory, compared before and after all
        // cases.
        return juce::File::getCurrentWorkingDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*.kvpreset");
    };
    const auto strayBefore = strayPresets();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name.toStdString());

        // Files, list and current name are captured before each save, so a rejected save can be
        // shown to change none of them.
        const auto filesBefore = filesInHome();
        const auto namesBefore = manager.getPresetNames();
        const auto currentBefore = manager.getCurrentPresetName();
        setPlain (*p, "cutoff", 1234.0f);

        EXPECT_EQ (manager.savePreset (c.name), c.accepted);
        const auto newFiles = added (filesBefore, filesInHome());

        if (c.accepted)
        {
            // The file must sit directly in the folder under the exact name given, and be the only
            // new file under home.
            const juce::File expectedFile (presetPath().getFullPathName() + "/" + c.name + ".kvpreset");
            const auto relative = expectedFile.getRelativePathFrom (juce::File (home.path().string())).toStdString();
            EXPECT_EQ (newFiles, std::set<std::string> { relative });
            EXPECT_TRUE (expectedFile.existsAsFile());
            EXPECT_EQ (manager.getCurrentPresetName(), c.name);
            // The index points at the saved name, so the save also updated the list.
            EXPECT_EQ (manager.getPresetNames()[manager.getCurrentIndex()], c.name);

            // Loading it back after moving cutoff to 500 shows the file holds 1234.
            setPlain (*p, "cutoff", 500.0f);
            manager.loadPreset (c.name);
            EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 1234.0f);
        }
        else
        {
            EXPECT_TRUE (newFiles.empty());
            EXPECT_EQ (manager.getPresetNames(), namesBefore);
            EXPECT_EQ (manager.getCurrentPresetName(), currentBefore);

            // Loading a rejected name must pick up no file, not even the one outside the folder.
            manager.loadPreset (c.name);
            EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 1234.0f);
            EXPECT_EQ (manager.getCurrentPresetName(), currentBefore);
        }
    }

    // No case, the ~ names included, left a preset file in the working directory.
    EXPECT_EQ (strayPresets(), strayBefore);
}

TEST_F (PresetManagerTest, SavingUnderAnExistingNameReplacesThatPresetAndLeavesNoTemporaryFile)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;

    setPlain (*p, "cutoff", 300.0f);
    ASSERT_TRUE (manager.savePreset ("Mine"));
    setPlain (*p, "cutoff", 4000.0f);
    ASSERT_TRUE (manager.savePreset ("Mine"));

    // 34 factory presets plus Mine: the second save to Mine added no second entry.
    EXPECT_EQ (manager.getPresetNames().size(), 35);
    setPlain (*p, "cutoff", 50.0f);
    manager.loadPreset ("Mine");
    expectCurrent (*p, "Mine", 4000.0f);

    setPlain (*p, "cutoff", 777.0f);
    // Overwriting a factory preset keeps it at index 1 and makes it current.
    ASSERT_TRUE (manager.savePreset ("02 - Warm LP"));
    EXPECT_EQ (manager.getCurrentIndex(), 1);
    manager.loadPreset ("01 - Init");
    manager.loadPreset ("02 - Warm LP");
    expectCurrent (*p, "02 - Warm LP", 777.0f);

    // Any file but presets and the .factory_version marker would be one the saves left behind,
    // such as a temporary file.
    for (const auto& file : filesBelow (presetPath()))
        EXPECT_TRUE (juce::String (file).endsWith (".kvpreset") || file == ".factory_version") << file;
}

TEST_F (PresetManagerTest, AFailedSaveSaysSoAndChangesNothing)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    manager.loadPreset ("03 - Acid Squelch");

    // A folder where the preset file would go.
    ASSERT_TRUE (presetFile ("Blocked").createDirectory());
    // List and folder contents are recorded after the directory exists, so the failed save must
    // add or remove nothing.
    const auto namesBefore = manager.getPresetNames();
    const auto folderBefore = filesBelow (presetPath());

    // The save fails because a directory holds that path; the current name and index 2 stay with
    // the loaded preset.
    EXPECT_FALSE (manager.savePreset ("Blocked"));
    EXPECT_EQ (manager.getCurrentPresetName(), "03 - Acid Squelch");
    EXPECT_EQ (manager.getCurrentIndex(), 2);
    EXPECT_EQ (manager.getPresetNames(), namesBefore);
    EXPECT_TRUE (presetFile ("Blocked").isDirectory());
    EXPECT_EQ (filesBelow (presetPath()), folderBefore);
}

TEST_F (PresetManagerTest, AFileWhereTheFolderShouldBeLeavesNoPresetsAndEverySaveFails)
{
    // A plain file takes the folder's path before the processor exists, so the folder cannot be
    // created.
    ASSERT_TRUE (presetPath().getParentDirectory().createDirectory());
    ASSERT_TRUE (presetPath().replaceWithText ("not a folder"));

    auto p = makeProcessor();
    auto& manager = p->presetManager;
    setPlain (*p, "cutoff", 640.0f);

    EXPECT_TRUE (manager.getPresetNames().isEmpty());
    EXPECT_FALSE (manager.savePreset ("Anything"));
    // Steps and loads have nothing to act on: the name stays Init, the index -1, cutoff 640, and
    // the blocking file keeps its text.
    manager.nextPreset();
    manager.previousPreset();
    manager.loadPreset ("01 - Init");

    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 640.0f);
    EXPECT_EQ (presetPath().loadFileAsString(), "not a folder");
}

TEST_F (PresetManagerTest, StepsWrapBothWaysAndStartAtAnEndFromNoListedPreset)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    // C is current because keepOnly saved it last.
    keepOnly (*p, { { "A", 100.0f }, { "B", 200.0f }, { "C", 300.0f } });
    expectCurrent (*p, "C", 300.0f);

    struct Step
    {
        bool next;
        const char* name;
        float cutoff;
    };

    // From C, next wraps to A and then goes to B; previous goes back to A, wraps to C, then
    // reaches B.
    const Step steps[] {
        { true, "A", 100.0f }, // past the last
        { true, "B", 200.0f },
        { false, "A", 100.0f },
        { false, "C", 300.0f }, // before the first
        { false, "B", 200.0f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.next ? manager.nextPreset() : manager.previousPreset();
        expectCurrent (*p, step.name, step.cutoff);
    }

    // An unlisted name gives index -1, and from there next starts at the first preset and previous
    // at the last.
    manager.restoreFromState (stateNaming ("Not listed"));
    manager.nextPreset();
    expectCurrent (*p, "A", 100.0f);

    manager.restoreFromState (stateNaming ("Not listed"));
    manager.previousPreset();
    expectCurrent (*p, "C", 300.0f);
}

TEST_F (PresetManagerTest, StepsInAnEmptyFolderDoNothing)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    keepOnly (*p, {});
    setPlain (*p, "cutoff", 777.0f);

    manager.nextPreset();
    manager.previousPreset();

    EXPECT_TRUE (manager.getPresetNames().isEmpty());
    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 777.0f);
}

TEST_F (PresetManagerTest, StepsSeeFilesAddedOrDeletedBehindTheManagersBack)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    keepOnly (*p, { { "A", 100.0f }, { "B", 200.0f }, { "C", 300.0f } });
    manager.loadPreset ("A");

    // Another instance saves a preset.
    ASSERT_TRUE (presetFile ("B").copyFileTo (presetFile ("AB")));
    // AB sorts between A and B, so the step after A finds the new file at once.
    manager.nextPreset();
    expectCurrent (*p, "AB", 200.0f);

    // ... and deletes one.
    ASSERT_TRUE (presetFile ("B").deleteFile());
    // With B gone, the step after AB goes on to C.
    manager.nextPreset();
    expectCurrent (*p, "C", 300.0f);

    // The current preset's own file goes: stepping starts over at an end.
    ASSERT_TRUE (presetFile ("C").deleteFile());
    manager.nextPreset();
    expectCurrent (*p, "A", 100.0f);

    // A preset loaded before any rescan listed it is found by its name on the next step.
    setPlain (*p, "cutoff", 900.0f);
    ASSERT_TRUE (manager.savePreset ("Z"));
    ASSERT_TRUE (presetFile ("Z").copyFileTo (presetFile ("Y")));
    // Index -1 here shows that loadPreset read Y's file without adding it to the list.
    manager.loadPreset ("Y");
    EXPECT_EQ (manager.getCurrentPresetName(), "Y");
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    // The step rescans to A, AB, Y, Z, so the preset before Y is AB.
    manager.previousPreset();
    expectCurrent (*p, "AB", 200.0f);

    // A preset whose file vanished loads nothing.
    ASSERT_TRUE (presetFile ("A").deleteFile());
    // Name, index and cutoff all stay with AB.
    manager.loadPreset ("A");
    expectCurrent (*p, "AB", 200.0f);
}

TEST_F (PresetManagerTest, FilesThatHoldNoPresetLoadNothingAndDoNotStopStepping)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    // A and E are real presets, and B through Deep sort between them, so stepping from A must pass
    // every broken file.
    keepOnly (*p, { { "A", 100.0f }, { "E", 500.0f } });

    // Four broken files: text that is not XML, an empty file, every byte value from 0 to 255, and
    // a document nested to documents::crashingDepth.
    ASSERT_TRUE (presetFile ("B").replaceWithText ("this is not <xml"));
    ASSERT_TRUE (presetFile ("C").create());
    juce::MemoryBlock binary;
    for (int i = 0; i < 256; ++i)
    {
        const auto byte = (char) i;
        binary.append (&byte, 1);
    }
    ASSERT_TRUE (presetFile ("D").replaceWithData (binary.getData(), binary.getSize()));
    ASSERT_TRUE (presetFile ("Deep").replaceWithText (documents::parameterDocument (documents::crashingDepth)));

    manager.loadPreset ("A");

    for (const char* broken : { "B", "C", "D", "Deep" })
    {
        SCOPED_TRACE (broken);
        // Each step moves the index onto the broken file's place in the list but loads nothing, so
        // the name stays A and cutoff 100, and the next step goes on from there.
        manager.nextPreset();
        EXPECT_EQ (manager.getCurrentPresetName(), "A");
        EXPECT_EQ (manager.getCurrentIndex(), manager.getPresetNames().indexOf (broken));
        EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 100.0f);
    }

    manager.nextPreset();
    expectCurrent (*p, "E", 500.0f);

    for (const char* broken : { "B", "Deep" })
    {
        SCOPED_TRACE (broken);
        manager.loadPreset (broken);
        // Loading a broken file by name leaves E current.
        expectCurrent (*p, "E", 500.0f);
    }
}

TEST_F (PresetManagerTest, ListsOnlyRegularFilesWhoseNamesLoad)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    keepOnly (*p, { { "Plain", 100.0f } });
    const auto plainFile = presetFile ("Plain");

    // Each entry below breaks one listing rule: a directory, an upper-case extension, an empty
    // stem, a name with ':', another extension, a temporary file, a FIFO, and a dangling link.
    // Only .hidden and Link, a link to a regular file, should be listed.
    ASSERT_TRUE (presetFile ("Folder").createDirectory());
    ASSERT_TRUE (plainFile.copyFileTo (presetPath().getChildFile ("Upper.KVPRESET")));
    ASSERT_TRUE (plainFile.copyFileTo (presetPath().getChildFile (".kvpreset")));
    ASSERT_TRUE (plainFile.copyFileTo (presetFile (".hidden")));
    ASSERT_TRUE (plainFile.copyFileTo (presetFile ("a:b")));
    ASSERT_TRUE (plainFile.copyFileTo (presetPath().getChildFile ("Note.txt")));
    ASSERT_TRUE (plainFile.copyFileTo (presetPath().getChildFile (".write-1234.tmp")));
    ASSERT_EQ (::mkfifo (presetFile ("Pipe").getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_EQ (::symlink (plainFile.getFullPathName().toRawUTF8(), presetFile ("Link").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("nowhere", presetFile ("Dead").getFullPathName().toRawUTF8()), 0);

    // Files made behind the manager's back are listed only after a rescan.
    manager.scanPresets();

    // On a case-sensitive file system "Upper.KVPRESET" would not load as "Upper".
    ASSERT_TRUE (juce::File::areFileNamesCaseSensitive());
    EXPECT_EQ (manager.getPresetNames(), juce::StringArray (".hidden", "Link", "Plain"));

    // Link loads through the symlink and becomes current with Plain's cutoff of 100.
    manager.loadPreset ("Link");
    expectCurrent (*p, "Link", 100.0f);

    // A FIFO neither blocks the load nor counts as a preset.
    setPlain (*p, "cutoff", 222.0f);
    // Loading the FIFO must return without waiting on it, leaving cutoff at 222 and Link current.
    manager.loadPreset ("Pipe");
    EXPECT_EQ (manager.getCurrentPresetName(), "Link");
    EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 222.0f);
}

TEST_F (PresetManagerTest, AFileFarLargerThanAnyPresetIsNotRead)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;

    // Well-formed and loadable but for its size.
    const auto padding = juce::String::repeatedString ("x", 2 * 1024 * 1024);
    // About 2 MiB of padding in one attribute; Small holds the same cutoff without it.
    ASSERT_TRUE (presetFile ("Huge").replaceWithText ("<PARAMETERS><PARAM id=\"cutoff\" value=\"5000\" pad=\""
                                                      + padding + "\"/></PARAMETERS>"));
    ASSERT_TRUE (presetFile ("Small").replaceWithText ("<PARAMETERS><PARAM id=\"cutoff\" value=\"5000\"/></PARAMETERS>"));
    manager.scanPresets();

    // The huge file is refused, so the name stays Init and cutoff keeps its default 1000.
    manager.loadPreset ("Huge");
    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 1000.0f);

    manager.loadPreset ("Small");
    expectCurrent (*p, "Small", 5000.0f);
}

TEST_F (PresetManagerTest, NamesSortIgnoringCaseAndNamesEqualButForCaseKeepAFixedOrder)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;

    // Saved out of order; the factory names begin with digits and stay first.
    for (const char* name : { "Zed", "_under", "m user", "abc", "ABC", "Abc" })
        ASSERT_TRUE (manager.savePreset (name));

    auto expectedNames = factoryNames();
    // abc, ABC and Abc are equal ignoring case and come out in the fixed order ABC, Abc, abc. The
    // list also fixes where a space and '_' fall among the letters.
    expectedNames.addArray (juce::StringArray ("ABC", "Abc", "abc", "m user", "Zed", "_under"));

    EXPECT_EQ (manager.getPresetNames(), expectedNames);
    // Abc was saved last, so it is current.
    EXPECT_EQ (manager.getCurrentIndex(), expectedNames.indexOf ("Abc"));
}

TEST_F (PresetManagerTest, HostStateCarriesTheNameAndItsIndexIsFoundAgain)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    setPlain (*p, "cutoff", 1500.0f);

    // The exact name of the fifth factory preset finds index 4.
    manager.restoreFromState (stateNaming ("05 - MS-20 Aggression"));
    EXPECT_EQ (manager.getCurrentPresetName(), "05 - MS-20 Aggression");
    EXPECT_EQ (manager.getCurrentIndex(), 4);
    EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 1500.0f); // the name alone loads nothing

    // The lookup matches case exactly, even though the list sorts ignoring case.
    manager.restoreFromState (stateNaming ("05 - ms-20 aggression"));
    EXPECT_EQ (manager.getCurrentIndex(), -1);

    // A tree with no presetName, and then an invalid tree, each give the default name Init.
    manager.restoreFromState (juce::ValueTree ("PARAMETERS"));
    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    EXPECT_EQ (manager.getCurrentIndex(), -1);

    manager.restoreFromState (stateNaming ("Mine"));
    manager.restoreFromState (juce::ValueTree());
    EXPECT_EQ (manager.getCurrentPresetName(), "Init");

    manager.restoreFromState (stateNaming ("Mine"));
    juce::ValueTree copy ("ANY");
    // storeToState writes the name onto a tree of any type.
    manager.storeToState (copy);
    EXPECT_EQ (copy.getProperty ("presetName").toString(), "Mine");

    juce::ValueTree invalid;
    // An invalid tree is left invalid rather than given a name.
    manager.storeToState (invalid);
    EXPECT_FALSE (invalid.isValid());
}

TEST_F (PresetManagerTest, TheStateThreadAndTheEditorThreadCanUseTheManagerAtOnce)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    // A listed factory name, an unlisted one, and another listed one.
    const juce::StringArray names ("02 - Warm LP", "Somewhere else", "11 - Subtle Warmth");

    // The state thread restores and stores the name 300 times while the main thread reads the name
    // and list and rescans.
    std::thread stateThread ([&]
    {
        for (int i = 0; i < 300; ++i)
        {
            manager.restoreFromState (stateNaming (names[i % names.size()]));
            juce::ValueTree copy ("PARAMETERS");
            manager.storeToState (copy);
        }
    });

    for (int i = 0; i < 300; ++i)
    {
        // Init is allowed because a read can come before the state thread's first restore.
        EXPECT_TRUE (names.contains (manager.getCurrentPresetName()) || manager.getCurrentPresetName() == "Init");
        // Rescans run alongside the restores, but the 34 factory files never change, so the count
        // must stay 34.
        EXPECT_EQ (manager.getPresetNames().size(), 34);
        manager.scanPresets();
    }

    stateThread.join();
    // After the join, the last restored name is names[299 % 3] = names[2].
    EXPECT_EQ (manager.getCurrentPresetName(), names[299 % names.size()]);
}
