/*
 * Loads hand-written preset documents into a processor and checks how PresetManager applies them
 * to parameters. It covers bad or missing values, a foreign root with extra entries, an escaped
 * preset name carried in host state, and documents nested past SafeXml's depth limit. Each test
 * writes a file through presetFile and loads it with loadPreset, or feeds a chunk to
 * setStateInformation. It then reads plain values and the current name back. Parameters are moved
 * away from their expected results before each load, so a skipped load can be told apart from one
 * that applied defaults.
 */
#include "PresetTestSupport.h"
#include "TestDocuments.h"
#include "presets/SafeXml.h"

namespace
{
    // Wraps PARAM lines in a PARAMETERS root with an XML declaration and CRLF line ends.
    juce::String presetDocument (const juce::String& params)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n" + params + "</PARAMETERS>\r\n";
    }

    // One PARAM entry. The value goes in unescaped, so the cases keep to text with no quotes or
    // ampersands.
    juce::String param (const juce::String& id, const juce::String& value)
    {
        return "  <PARAM id=\"" + id + "\" value=\"" + value + "\"/>\r\n";
    }
} // namespace

using ParameterStateTest = PresetTest;

TEST_F (ParameterStateTest, ValuesAreClampedTextReadsAsZeroAndNonFiniteNumbersGiveTheDefault)
{
    struct Case
    {
        const char* text;
        float cutoff;
    };

    // cutoff runs 20 to 20000 with default 1000. A number is clamped into the range, and text with
    // no number reads as 0 and becomes 20. Anything that parses to infinity or NaN gives the
    // default 1000, not a clamped end.
    const Case cases[] {
        { "440.5", 440.5f },
        { " 440.5 ", 440.5f },
        { "50000", 20000.0f }, // clamped to the range
        { "5", 20.0f },
        { "abc", 20.0f }, // no number reads as 0, then clamped
        { "", 20.0f },
        { "1e999", 1000.0f }, // beyond a double: infinity
        { "nan", 1000.0f },
        { "NaN", 1000.0f },
        { "-nan", 1000.0f },
        { "inf", 1000.0f },
        { "-inf", 1000.0f },
        { "+INF", 1000.0f },
    };

    auto p = makeProcessor();
    auto& manager = p->presetManager;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Set before every load, so a case cannot pass on the previous case's result.
        setPlain (*p, "cutoff", 5000.0f);
        setPlain (*p, "filterModel", 2.0f);
        setPlain (*p, "moogCompensate", 1.0f);

        // The same text goes to three parameters, and resonance gets a good value to show that one
        // bad entry does not stop the rest from loading.
        ASSERT_TRUE (presetFile ("Case").replaceWithText (presetDocument (param ("cutoff", c.text)
                                                                          + param ("filterModel", c.text)
                                                                          + param ("moogCompensate", c.text)
                                                                          + param ("resonance", "0.5"))));
        manager.loadPreset ("Case");

        EXPECT_EQ (manager.getCurrentPresetName(), "Case");
        EXPECT_FLOAT_EQ (plain (*p, "cutoff"), c.cutoff);
        EXPECT_FLOAT_EQ (plain (*p, "resonance"), 0.5f);

        // juce::String's own parse decides which cases are non-finite; for those, filterModel and
        // moogCompensate must drop from 2 and 1 to 0.
        const auto value = juce::String (c.text).getDoubleValue();

        if (! std::isfinite (value))
        {
            EXPECT_EQ (plain (*p, "filterModel"), 0.0f);
            EXPECT_EQ (plain (*p, "moogCompensate"), 0.0f);
        }
    }
}

TEST_F (ParameterStateTest, EveryParameterThatTheDocumentLeavesOutOrGivesNoValueTakesItsDefault)
{
    auto p = makeProcessor();

    for (const auto& row : expected::parameters())
    {
        auto* parameter = p->apvts.getParameter (row.id);
        // Moves each parameter to the normalised side away from its default, so every one differs
        // from its default before the load.
        parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? 0.9f : 0.1f);
    }

    // A PARAM with no value, and then an empty root, each reset every parameter to its default,
    // not only the ones the document names.
    ASSERT_TRUE (presetFile ("Sparse").replaceWithText (presetDocument ("  <PARAM id=\"cutoff\"/>\r\n")));
    p->presetManager.loadPreset ("Sparse");
    expectValues (*p, defaults());

    // drive is moved to 12 so the second load has a value to reset.
    setPlain (*p, "drive", 12.0f);
    ASSERT_TRUE (presetFile ("Empty").replaceWithText ("<PARAMETERS/>"));
    p->presetManager.loadPreset ("Empty");
    expectValues (*p, defaults());
}

TEST_F (ParameterStateTest, AnotherRootNameAndUnknownEntriesLoadAndTravelIntoTheNextSave)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;

    // The root is not PARAMETERS and carries an attribute, an extra child, an extra note on a
    // PARAM and an id no parameter has.
    ASSERT_TRUE (presetFile ("Foreign").replaceWithText ("<OTHER flavour=\"x\"><PARAM id=\"cutoff\" value=\"321\" note=\"n\"/>"
                                                         "<EXTRA keep=\"me\"/><PARAM id=\"unknown\" value=\"7\"/></OTHER>"));
    manager.loadPreset ("Foreign");
    EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 321.0f);

    // The next save keeps all of that, and adds an entry for uiScale, which the loaded document
    // left out.
    ASSERT_TRUE (manager.savePreset ("Next"));
    const auto xml = juce::parseXML (presetFile ("Next"));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("OTHER"));
    EXPECT_EQ (xml->getStringAttribute ("flavour"), "x");
    ASSERT_NE (xml->getChildByName ("EXTRA"), nullptr);
    EXPECT_EQ (xml->getChildByName ("EXTRA")->getStringAttribute ("keep"), "me");
    ASSERT_NE (xml->getChildByAttribute ("id", "cutoff"), nullptr);
    EXPECT_EQ (xml->getChildByAttribute ("id", "cutoff")->getStringAttribute ("note"), "n");
    EXPECT_NE (xml->getChildByAttribute ("id", "unknown"), nullptr);
    EXPECT_NE (xml->getChildByAttribute ("id", "uiScale"), nullptr);
}

TEST_F (ParameterStateTest, APresetNameFromTheHostStateIsEscapedInLaterFilesAndNeverReadBack)
{
    auto p = makeProcessor();
    auto& manager = p->presetManager;

    auto state = p->apvts.copyState();
    const auto name = "A&" + juce::String::charToString ((juce::juce_wchar) 0xe9);
    state.setProperty ("presetName", name, nullptr);
    juce::MemoryBlock chunk;
    // The name arrives by the host path: the value tree goes to binary and comes back in through
    // setStateInformation.
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), chunk);
    p->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (manager.getCurrentPresetName(), name);

    ASSERT_TRUE (manager.savePreset ("After"));
    // The name lands on the next saved file's root as an attribute, with & written as an entity
    // and e-acute as a character reference.
    EXPECT_TRUE (presetFile ("After").loadFileAsString().contains ("<PARAMETERS presetName=\"A&amp;&#233;\">"));

    // Loading that file names the preset after the file, not after the presetName stored inside
    // it.
    manager.loadPreset ("After");
    EXPECT_EQ (manager.getCurrentPresetName(), "After");
}

TEST_F (ParameterStateTest, ADocumentNestedPastTheDepthLimitLoadsNothingFromAFileOrAHostAndOneAtTheLimitLoads)
{
    // Cases sit exactly at SafeXml::maxDepth and one level past it. One form is a plain document;
    // the other has markup in its attribute values and a comment that a naive scan would count as
    // tags.
    constexpr auto limit = SafeXml::maxDepth;

    // Markup inside attribute values and a comment, which must neither close nor open anything.
    const juce::String tricky = "<PARAMETERS note=\"/></PARAMETERS>\"><!-- </PARAMETERS> <PARAM id=\"cutoff\" value=\"7\"/> -->"
                                "<PARAM id=\"cutoff\" value=\"321\" x=\"</PARAM>\" y='<a><b>'/>";

    struct Case
    {
        const char* what;
        juce::String text;
        bool loads;
    };

    // The tricky root adds one level, so nested (limit - 1) reaches the limit and nested (limit)
    // goes one past it.
    const Case cases[] {
        { "at the limit", documents::parameterDocument (limit), true },
        { "one past the limit", documents::parameterDocument (limit + 1), false },
        { "'/>' and '<' in values and a comment, at the limit", tricky + documents::nested (limit - 1, "<a v=\"/>\">") + "</PARAMETERS>", true },
        { "the same, one past the limit", tricky + documents::nested (limit, "<a v=\"/>\">") + "</PARAMETERS>", false },
    };

    auto p = makeProcessor();
    auto& manager = p->presetManager;

    for (const auto& c : cases)
    {
        for (const bool fromHost : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (fromHost ? ", from the host" : ", from a file"));
            setPlain (*p, "cutoff", 5000.0f);
            setPlain (*p, "resonance", 0.5f);
            // The name is reset to Before between runs, so a refused load can be told apart from
            // one that renamed the preset.
            manager.restoreFromState (juce::ValueTree ("PARAMETERS").setProperty ("presetName", "Before", nullptr));

            if (fromHost)
            {
                const auto chunk = documents::binaryChunk (c.text);
                p->setStateInformation (chunk.getData(), (int) chunk.getSize());
            }
            else
            {
                ASSERT_TRUE (presetFile ("Nested").replaceWithText (c.text));
                manager.loadPreset ("Nested");
            }

            // When the document loads, cutoff takes its 321 and resonance, which the document
            // leaves out, returns to its default. When it is refused, both keep the values set
            // above.
            EXPECT_FLOAT_EQ (plain (*p, "cutoff"), c.loads ? 321.0f : 5000.0f);
            EXPECT_FLOAT_EQ (plain (*p, "resonance"), c.loads ? defaults()["resonance"] : 0.5f);
            // A file load takes the file's name, and host state with no presetName shows Init. A
            // refused document leaves Before.
            EXPECT_EQ (manager.getCurrentPresetName(), ! c.loads ? "Before" : fromHost ? "Init" : "Nested");
        }
    }
}
