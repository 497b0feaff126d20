/*
 * Tests of the factory preset set that constructing a processor writes into the preset folder with
 * a version marker beside it. The set is written when the marker is missing, older or unreadable,
 * and all user files are kept. A current or later marker leaves the folder untouched. The tests
 * also load every preset over moved parameters, check the file layout line by line, and run noise
 * through each preset. The fixture adds the marker path, the expected file set, raw file bytes and
 * a single parameter's value text. The processor creation and folder helpers come from PresetTest.
 */
#include "ExpectedFactoryPresets.h"
#include "PresetTestSupport.h"

#include <sys/stat.h>

#include <cmath>
#include <functional>

class FactoryPresetsTest : public PresetTest
{
protected:
    // The version marker the processor writes as "2" once the whole set is in place.
    juce::File marker() const { return presetPath().getChildFile (".factory_version"); }

    // Each factory preset's name with ".kvpreset", plus the marker: exactly the files that a first
    // run leaves.
    static std::set<std::string> factorySetAndMarker()
    {
        std::set<std::string> files { ".factory_version" };

        for (const auto& preset : expected::factoryPresets())
            files.insert (preset.name + ".kvpreset");

        return files;
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    /** The value text of one parameter in a preset file. */
    juce::String valueText (const juce::String& preset, const juce::String& id) const
    {
        // Returns "(missing)" when the file does not parse or has no element with that id, so a
        // failed expectation prints that text instead of dereferencing null.
        const auto xml = juce::parseXML (presetFile (preset));
        const auto* param = xml != nullptr ? xml->getChildByAttribute ("id", id) : nullptr;
        return param != nullptr ? param->getStringAttribute ("value") : juce::String ("(missing)");
    }
};

TEST_F (FactoryPresetsTest, TheFirstRunWritesExactlyTheSetAndAOneByteMarker)
{
    auto p = makeProcessor();

    EXPECT_EQ (filesBelow (presetPath()), factorySetAndMarker());
    const auto markerBytes = bytesOf (marker());
    // One byte, "2", with no line end.
    EXPECT_EQ (markerBytes.getSize(), 1u);
    EXPECT_EQ (markerBytes.toString(), "2");
}

TEST_F (FactoryPresetsTest, AMarkerOfThisVersionOrLaterKeepsWhatTheUserDidToTheSet)
{
    makeProcessor();

    // Each text must be read as version 2 or later: leading whitespace, a line end, a plus sign
    // and text after the number are all accepted. "12 - whatever" counts as 12. The deleted and
    // edited presets stay as they are, and the marker keeps its exact text.
    for (const char* text : { "2", "2\n", " 2\r\n", "3", "+2", "12 - whatever" })
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (presetFile ("07 - Envelope Pluck").deleteFile());
        ASSERT_TRUE (presetFile ("02 - Warm LP").replaceWithText ("changed"));
        ASSERT_TRUE (marker().replaceWithText (text, false, false, nullptr));
        const auto before = filesBelow (presetPath());

        makeProcessor();

        EXPECT_EQ (filesBelow (presetPath()), before);
        EXPECT_FALSE (presetFile ("07 - Envelope Pluck").exists());
        EXPECT_EQ (presetFile ("02 - Warm LP").loadFileAsString(), "changed");
        EXPECT_EQ (marker().loadFileAsString(), text);

        // With the marker gone, the next processor writes the set again and restores both presets
        // for the next case.
        ASSERT_TRUE (marker().deleteFile());
        makeProcessor();
    }
}

TEST_F (FactoryPresetsTest, AnOlderOrUnreadableMarkerWritesTheSetAgainAndDeletesNoUserPreset)
{
    struct Case
    {
        const char* what;
        std::function<bool (const juce::File&)> makeMarker;
        bool markerWritten;
    };

    // Writes the text as 8-bit with no byte order mark, so each marker holds exactly these
    // characters.
    const auto text = [] (const char* t) { return [t] (const juce::File& f) { return f.replaceWithText (t, false, false, nullptr); }; };

    // Only the folder case leaves no marker written, because a file cannot replace a directory. A
    // FIFO and a million 9s must also be treated as unreadable.
    const Case cases[] {
        { "older", text ("1"), true },
        { "empty", text (""), true },
        { "not a number", text ("abc"), true },
        { "negative", text ("-2"), true },
        { "number after text", text ("v2"), true },
        { "a folder", [] (const juce::File& f) { return f.createDirectory().wasOk(); }, false },
        { "a FIFO", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0644) == 0; }, true },
        { "far too large", [] (const juce::File& f) { return f.replaceWithText (juce::String::repeatedString ("9", 1 << 20)); }, true },
    };

    makeProcessor();
    const auto pristine = bytesOf (presetFile ("02 - Warm LP"));
    // Copies of Init under non-factory names, one of them looking like a factory name, which a
    // rewrite must not delete.
    const auto userPresets = { "My Own", "08 - Old Factory Name", "99 - Mine" };

    for (const auto* name : userPresets)
        ASSERT_TRUE (presetFile ("01 - Init").copyFileTo (presetFile (name)));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (presetFile ("07 - Envelope Pluck").deleteFile());
        ASSERT_TRUE (presetFile ("02 - Warm LP").replaceWithText ("changed"));
        // deleteRecursively, because an earlier case may have left a folder in the marker's place.
        ASSERT_TRUE (marker().deleteRecursively());
        ASSERT_TRUE (c.makeMarker (marker()));

        auto p = makeProcessor();

        EXPECT_TRUE (presetFile ("07 - Envelope Pluck").existsAsFile());
        // The edited preset comes back byte for byte as the first run wrote it.
        EXPECT_EQ (bytesOf (presetFile ("02 - Warm LP")), pristine);

        for (const auto* name : userPresets)
            EXPECT_TRUE (presetFile (name).existsAsFile()) << name;

        if (c.markerWritten)
            EXPECT_EQ (marker().loadFileAsString(), "2");
        else
            EXPECT_TRUE (marker().isDirectory());

        // 34 factory presets plus the 3 user copies.
        EXPECT_EQ (p->presetManager.getPresetNames().size(), 34 + 3);
    }
}

TEST_F (FactoryPresetsTest, AnIncompleteInstallationWritesNoMarkerAndRunsAgainNextTime)
{
    // A folder in place of one preset file makes writing that file fail.
    ASSERT_TRUE (presetFile ("05 - MS-20 Aggression").createDirectory());

    auto first = makeProcessor();
    EXPECT_FALSE (marker().exists());
    // A failed install writes no marker, and only the 33 presets it did write are listed.
    EXPECT_EQ (first->presetManager.getPresetNames().size(), 33);

    ASSERT_TRUE (presetFile ("05 - MS-20 Aggression").deleteRecursively());
    auto second = makeProcessor();
    // With the obstacle gone, the next run completes the set and writes the marker.
    EXPECT_EQ (filesBelow (presetPath()), factorySetAndMarker());
    EXPECT_EQ (second->presetManager.getPresetNames().size(), 34);
}

TEST_F (FactoryPresetsTest, EveryFactoryPresetLoadsItsSettingsOverTheDefaults)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;
    const auto& table = expected::factoryPresets();

    juce::StringArray names;
    for (const auto& preset : table)
        names.add (preset.name);

    ASSERT_EQ (table.size(), 34u);
    ASSERT_EQ (manager.getPresetNames(), names);

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& preset = table[i];
        SCOPED_TRACE (preset.name);

        // Everything away from its default first, so a setting the preset leaves out shows.
        for (const auto& row : expected::parameters())
        {
            auto* parameter = p->apvts.getParameter (row.id);
            // Normalized 0.9 or 0.1, whichever lies away from the default. A preset that leaves a
            // parameter out must still return it to its default.
            parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 0.9f : 0.1f);
        }

        manager.loadPreset (preset.name);

        // Defaults first, then the preset's own values on top.
        auto expectedValues = defaults();
        for (const auto& [id, value] : preset.overrides)
            expectedValues[id] = (float) value;

        expectValues (*p, expectedValues);

        EXPECT_EQ (manager.getCurrentPresetName(), juce::String (preset.name));
        // The index equals the row number, so the manager lists presets in the table's order.
        EXPECT_EQ (manager.getCurrentIndex(), (int) i);
    }
}

TEST_F (FactoryPresetsTest, FilesHoldTheDocumentLineByLine)
{
    makeProcessor();

    const auto text = presetFile ("01 - Init").loadFileAsString();
    EXPECT_TRUE (text.endsWith ("\r\n"));
    // Removing each CR LF pair drops 2 characters, so 122 dropped characters means 61 lines.
    EXPECT_EQ (text.length() - text.replace ("\r\n", "").length(), 2 * 61); // every line ends in CR LF
    // With the pairs removed no lone CR or LF may remain.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));

    // Splitting on LF and trimming removes each CR. The empty second line is then dropped, which
    // leaves 60 lines, 57 of them PARAM lines.
    auto lines = juce::StringArray::fromTokens (text, "\n", "");
    lines.trim();
    lines.removeEmptyStrings (false);

    std::vector<std::string> ids;
    for (const auto& row : expected::parameters())
        ids.push_back (row.id);
    // Sorted by byte value, which for these ASCII ids is code point order: uppercase before
    // lowercase.
    std::sort (ids.begin(), ids.end()); // code point order

    ASSERT_EQ (lines.size(), 60); // the empty second line dropped
    EXPECT_EQ (lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ (lines[1], "<PARAMETERS>");
    EXPECT_EQ (lines[59], "</PARAMETERS>");
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n"));

    for (size_t i = 0; i < ids.size(); ++i)
    {
        const auto& line = lines[(int) i + 2];
        EXPECT_TRUE (line.startsWith ("<PARAM id=\"" + juce::String (ids[i]) + "\" value=\"")) << line;
        EXPECT_TRUE (line.endsWith ("\"/>")) << line;
        // Each PARAM line sits on a line of its own, indented by exactly two spaces.
        EXPECT_TRUE (text.contains ("\r\n  " + line + "\r\n")) << "indented by two spaces: " << line;
    }

    // Number texts as the framework writes a double.
    EXPECT_EQ (valueText ("01 - Init", "uiScale"), "1.0");
    EXPECT_EQ (valueText ("01 - Init", "bypass"), "0.0");
    EXPECT_EQ (valueText ("01 - Init", "filterModel"), "0.0");
    EXPECT_EQ (valueText ("01 - Init", "cutoff"), "1000.0");
    // The stored float 0.78 is widened to double and written with all the digits needed to read it
    // back exactly.
    EXPECT_EQ (valueText ("03 - Acid Squelch", "resonance"), "0.7799999713897705");
    EXPECT_EQ (valueText ("03 - Acid Squelch", "filterModel"), "1.0");
    EXPECT_EQ (valueText ("03 - Acid Squelch", "moogCompensate"), "1.0");
    EXPECT_EQ (valueText ("08 - Wah LFO", "arpColor"), "-0.2000000029802322");
    EXPECT_EQ (valueText ("12 - Dual LFO Wobble", "lfo1Rate"), "1.200000047683716");
    EXPECT_EQ (valueText ("02 - Warm LP", "cutoff"), "2200.0");
}

TEST_F (FactoryPresetsTest, NoiseThroughEveryFactoryPresetStaysFiniteBoundedAndAudible)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // 48 × 512 = 24576 samples, about 0.51 s at 48 kHz.
    constexpr int numBlocks = 48; // half a second
    constexpr float inputPeak = 0.25f;

    auto p = makeProcessor();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (const auto& preset : expected::factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        p->presetManager.loadPreset (preset.name);
        ASSERT_EQ (p->presetManager.getCurrentPresetName(), juce::String (preset.name));
        p->prepareToPlay (sampleRate, blockSize);

        // The same seed for each preset, so every preset gets identical noise.
        juce::Random noise (1234);
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        bool allFinite = true;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, inputPeak * (2.0f * noise.nextFloat() - 1.0f));

            p->processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto sample = buffer.getSample (channel, i);
                    allFinite = allFinite && std::isfinite (sample);
                    peak = std::max (peak, std::abs (sample));

                    // Only the second half of the blocks counts towards the RMS, after the filters
                    // and envelopes have settled.
                    if (block >= numBlocks / 2)
                        sumOfSquares += (double) sample * sample;
                }
            }
        }

        // Divides by 2 channels × 512 × 24 blocks = 24576 samples.
        const auto rms = std::sqrt (sumOfSquares / (2.0 * blockSize * (numBlocks - numBlocks / 2)));

        // 16 × 0.25 = 4.0 is the peak limit, and 20 log10 16 ≈ 24 dB. Uniform noise of peak 0.25
        // has an RMS of 0.25 / √3 ≈ 0.144, so the floor of 1e-3 times that, about 1.44e-4, lies 60
        // dB down.
        EXPECT_TRUE (allFinite);
        // At most 24 dB above the input even with the drive fully up.
        EXPECT_LE (peak, inputPeak * 16.0f);
        // Far above silence: no preset takes white noise down by 60 dB (a 200 Hz low-pass
        // keeps about -21 dB of it).
        EXPECT_GT (rms, 1.0e-3 * inputPeak / std::sqrt (3.0));
    }
}
