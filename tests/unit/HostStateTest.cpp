/*
 * Tests that the processor's host state round-trips through JUCE's binary XML chunk with every
 * parameter value and the current preset name. They also check the rules that restoring keeps.
 * Non-finite values and parameters the chunk does not name take their defaults. The name selects
 * the matching preset or index -1. A chunk that fails to parse leaves everything as it was, and
 * any root tag replaces the whole tree. The helpers save and restore wrap getStateInformation and
 * setStateInformation, and randomise sets each listed parameter the way a host would.
 */
#include "PresetTestSupport.h"
#include "TestDocuments.h"
#include "presets/SafeXml.h"

namespace
{
    juce::MemoryBlock save (VelafonAudioProcessor& p)
    {
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    }

    void restore (VelafonAudioProcessor& p, const juce::MemoryBlock& state)
    {
        p.setStateInformation (state.getData(), (int) state.getSize());
    }

    using documents::binaryChunk;

    // Draws a normalised value in [0, 1) for each parameter in expected::parameters and sets it
    // through setValueNotifyingHost.
    void randomise (VelafonAudioProcessor& p, juce::Random& random)
    {
        for (const auto& row : expected::parameters())
            p.apvts.getParameter (row.id)->setValueNotifyingHost (random.nextFloat());
    }
} // namespace

using HostStateTest = PresetTest;

TEST_F (HostStateTest, ARoundTripGivesEveryValueAndTheNameToAFreshInstance)
{
    juce::Random random (42);
    auto a = makeProcessor();
    randomise (*a, random);
    ASSERT_TRUE (a->presetManager.savePreset ("Round Trip"));
    randomise (*a, random); // the state holds the values, not the preset's

    const auto state = save (*a);

    // The framework's binary XML: magic "VC2!", the text's length, the text, a zero byte.
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (juce::String (static_cast<const char*> (state.getData()), 4), "VC2!");
    // The length field counts the text alone, so it equals the total size minus 4 magic bytes, 4
    // length bytes and the trailing zero.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (state.getData()) + 4), state.getSize() - 9);
    EXPECT_EQ (state[state.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMETERS"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Round Trip");
    EXPECT_EQ (xml->getNumChildElements(), 57);
    EXPECT_FALSE (a->apvts.state.hasProperty ("presetName")); // set on the copy only

    auto b = makeProcessor();
    restore (*b, state);

    // The fresh instance must match the values from the second randomise, not the ones stored in
    // the preset.
    EXPECT_EQ (allValues (*b), allValues (*a));
    EXPECT_EQ (b->presetManager.getCurrentPresetName(), "Round Trip");
    // The restored name must also select that preset's place in the list; the next check rules out
    // both sides being -1.
    EXPECT_EQ (b->presetManager.getCurrentIndex(), b->presetManager.getPresetNames().indexOf ("Round Trip"));
    EXPECT_NE (b->presetManager.getCurrentIndex(), -1);
    // Saving the restored instance gives byte-identical data, so a second round trip changes
    // nothing.
    EXPECT_EQ (save (*b), state);
    EXPECT_EQ (b->apvts.state.getProperty ("presetName").toString(), "Round Trip");
}

TEST_F (HostStateTest, ANewInstanceSavesInitAndAChunkWithoutANameRestoresInit)
{
    auto p = makeProcessor();
    const auto freshState = save (*p);
    const auto fresh = juce::AudioProcessor::getXmlFromBinary (freshState.getData(), (int) freshState.getSize());
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->getStringAttribute ("presetName"), "Init");

    ASSERT_TRUE (p->presetManager.savePreset ("Named"));
    // A chunk with no presetName still applies its values (drive becomes 6). The name becomes
    // Init, and the index is -1 while no preset called Init exists.
    restore (*p, binaryChunk ("<PARAMETERS><PARAM id=\"drive\" value=\"6\"/></PARAMETERS>"));
    EXPECT_EQ (p->presetManager.getCurrentPresetName(), "Init");
    EXPECT_EQ (p->presetManager.getCurrentIndex(), -1);
    EXPECT_FLOAT_EQ (plain (*p, "drive"), 6.0f);

    // With a preset named "Init" in the folder, that is its place.
    ASSERT_TRUE (p->presetManager.savePreset ("Init"));
    restore (*p, binaryChunk ("<PARAMETERS/>"));
    EXPECT_EQ (p->presetManager.getCurrentIndex(), p->presetManager.getPresetNames().indexOf ("Init"));

    // A name with no matching preset is kept as the current name, with index -1.
    restore (*p, binaryChunk ("<PARAMETERS presetName=\"Nowhere\"/>"));
    EXPECT_EQ (p->presetManager.getCurrentPresetName(), "Nowhere");
    EXPECT_EQ (p->presetManager.getCurrentIndex(), -1);
}

TEST_F (HostStateTest, ANonFiniteValueInAChunkRestoresThatParameterDefault)
{
    auto p = makeProcessor();
    setPlain (*p, "cutoff", 5000.0f);
    setPlain (*p, "resonance", 0.9f);
    setPlain (*p, "lfo1Shape", 3.0f);

    // nan, -inf and NaN each give their parameter's default rather than the earlier setPlain
    // value, while the finite drive in the same chunk and the name are still applied.
    restore (*p, binaryChunk ("<PARAMETERS presetName=\"X\"><PARAM id=\"cutoff\" value=\"nan\"/>"
                              "<PARAM id=\"resonance\" value=\"-inf\"/><PARAM id=\"lfo1Shape\" value=\"NaN\"/>"
                              "<PARAM id=\"drive\" value=\"6\"/></PARAMETERS>"));

    EXPECT_FLOAT_EQ (plain (*p, "cutoff"), 1000.0f);
    EXPECT_FLOAT_EQ (plain (*p, "resonance"), 0.0f);
    EXPECT_FLOAT_EQ (plain (*p, "lfo1Shape"), 0.0f);
    EXPECT_FLOAT_EQ (plain (*p, "drive"), 6.0f);
    EXPECT_EQ (p->presetManager.getCurrentPresetName(), "X");

    // What the next save writes reads back as finite numbers.
    const auto saved = save (*p);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    // Every saved value is checked, not only the three that were non-finite.
    for (auto* param : xml->getChildIterator())
        EXPECT_TRUE (std::isfinite (param->getDoubleAttribute ("value"))) << param->getStringAttribute ("id");
}

TEST_F (HostStateTest, DataThatDoesNotParseChangesNothing)
{
    juce::Random random (7);
    auto p = makeProcessor();
    randomise (*p, random);
    ASSERT_TRUE (p->presetManager.savePreset ("Kept"));
    // baseline is what each bad restore must leave unchanged, and the corrupted variants below are
    // built from it.
    const auto baseline = save (*p);
    const auto namesBefore = p->presetManager.getPresetNames();

    // Copies the first size bytes of baseline, to build chunks that are cut short.
    const auto prefix = [&] (size_t size) { return juce::MemoryBlock (baseline.getData(), size); };

    auto wrongMagic = baseline;
    wrongMagic[0] = 'X';

    auto zeroLength = baseline;
    // Zeroes the four length bytes after the magic and leaves the text in place.
    for (int i = 4; i < 8; ++i)
        zeroLength[(size_t) i] = 0;

    juce::MemoryBlock garbage (1000);
    juce::Random (99).fillBitsRandomly (garbage.getData(), garbage.getSize());
    garbage[0] = 0; // surely no magic number

    // The cases cover the binary frame (magic, length, truncation), malformed XML, nesting past
    // SafeXml::maxDepth and random bytes, and each must be rejected as a whole.
    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "empty", {} },
        { "header only", prefix (8) },
        { "header and one byte", prefix (9) },
        { "truncated", prefix (baseline.getSize() / 2) },
        { "cut inside the last entry", prefix (baseline.getSize() - 30) },
        { "wrong magic", wrongMagic },
        { "zero length", zeroLength },
        { "not XML", binaryChunk ("this is no xml") },
        { "unclosed element", binaryChunk ("<PARAMETERS><PARAM id=\"cutoff\" value=\"30\"/>") },
        { "nested a hundred thousand deep", binaryChunk (documents::parameterDocument (documents::crashingDepth)) },
        { "nested one level too deep", binaryChunk (documents::parameterDocument (SafeXml::maxDepth + 1)) },
        { "text after an instruction, which the parser reads for ever",
          binaryChunk ("<PARAMETERS><PARAM id=\"cutoff\" value=\"30\"/><?p?>x</PARAMETERS>") },
        { "garbage", garbage },
    };

    // p is not reset between cases, so each comparison with baseline also shows that no earlier
    // case left a partial change; the preset list must neither gain nor lose entries.
    for (const auto& [what, data] : cases)
    {
        SCOPED_TRACE (what);
        restore (*p, data);
        EXPECT_EQ (save (*p), baseline);
        EXPECT_EQ (p->presetManager.getPresetNames(), namesBefore);
    }
}

TEST_F (HostStateTest, AnyRootReplacesTheTreeAndParametersItDoesNotNameTakeTheirDefaults)
{
    juce::Random random (3);
    auto p = makeProcessor();
    randomise (*p, random);

    // The root is OTHER rather than PARAMETERS, and it carries an extra NOTE child.
    restore (*p, binaryChunk ("<OTHER presetName=\"P\"><PARAM id=\"cutoff\" value=\"250\"/><NOTE text=\"t\"/></OTHER>"));

    // Every parameter the chunk does not name goes back to its default and loses its random value;
    // only cutoff takes 250.
    auto expectedValues = defaults();
    expectedValues["cutoff"] = 250.0f;
    expectValues (*p, expectedValues);
    EXPECT_EQ (p->presetManager.getCurrentPresetName(), "P");

    const auto state = save (*p);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    // The saved tree is the restored one as it stood, root tag and NOTE child included, so
    // unfamiliar content survives a save.
    EXPECT_TRUE (xml->hasTagName ("OTHER"));
    EXPECT_NE (xml->getChildByName ("NOTE"), nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "P");
}
