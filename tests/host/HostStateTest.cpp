#include "ExpectedFactoryPresets.h"
#include "ExpectedParameters.h"
#include "HostedPlugin.h"
#include "TemporaryHome.h"
#include "TestDocuments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

namespace
{
    /** Where a host would see a plain value on its 0 to 1 scale. */
    double normalised (const expected::Parameter& p, double plain)
    {
        switch (p.kind)
        {
            case expected::Kind::Float:  return std::pow ((plain - p.start) / (p.end - p.start), p.skew);
            case expected::Kind::Choice: return plain / double (p.items.size() - 1);
            case expected::Kind::Bool:   return plain;
        }

        return 0.0;
    }

    /** A random value that the parameter can hold exactly: on its step grid, or an item. */
    double randomPlain (const expected::Parameter& p, juce::Random& random)
    {
        switch (p.kind)
        {
            case expected::Kind::Float:
            {
                const auto steps = (int) std::floor ((p.end - p.start) / p.interval);
                return p.start + p.interval * random.nextInt (steps + 1);
            }
            case expected::Kind::Choice: return random.nextInt ((int) p.items.size());
            case expected::Kind::Bool:   return random.nextBool() ? 1.0 : 0.0;
        }

        return 0.0;
    }

    /** The processor's own XML inside a saved host state. */
    std::unique_ptr<juce::XmlElement> pluginXml (const juce::MemoryBlock& hostState)
    {
        const auto chunk = HostedPlugin::componentState (hostState);
        return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    }

    /** A host state whose component chunk holds exactly this XML, as the processor writes it. */
    juce::MemoryBlock hostStateWith (const juce::XmlElement& xml)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (xml, chunk);
        return HostedPlugin::hostStateWithComponent (chunk);
    }

    std::vector<float> hostValues (HostedPlugin& host)
    {
        std::vector<float> values;

        for (size_t i = 0; i < expected::parameters().size(); ++i)
            values.push_back (host.parameter ((int) i).getValue());

        return values;
    }
} // namespace

class HostStateTest : public ::testing::Test
{
protected:
    juce::File presetFolder() const
    {
        return juce::File (home.path().string()).getChildFile (".config/VA-Viduda/Velafon/Presets");
    }

    TemporaryHome home;
};

TEST_F (HostStateTest, CreatingThePluginInstallsTheFactorySetAndItsStateNamesInit)
{
    HostedPlugin host;

    for (const auto& preset : expected::factoryPresets())
        EXPECT_TRUE (presetFolder().getChildFile (preset.name + ".kvpreset").existsAsFile()) << preset.name;

    EXPECT_EQ (presetFolder().getChildFile (".factory_version").loadFileAsString(), "2");

    const auto xml = pluginXml (host.saveState());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Init");
    EXPECT_EQ (xml->getNumChildElements(), 57);
}

TEST_F (HostStateTest, EveryValueAndThePresetNameReachAFreshInstanceAndSaveAgainByteForByte)
{
    const auto& table = expected::parameters();
    HostedPlugin a;

    // Name the state as a project saved with a preset current would.
    auto named = pluginXml (a.saveState());
    ASSERT_NE (named, nullptr);
    named->setAttribute ("presetName", "My Round Trip");
    a.restoreState (hostStateWith (*named));

    juce::Random random (2024);
    std::vector<double> set;

    for (size_t i = 0; i < table.size(); ++i)
    {
        set.push_back (normalised (table[i], randomPlain (table[i], random)));
        a.parameter ((int) i).setValueNotifyingHost ((float) set.back());
    }

    const auto saved = a.saveState();

    HostedPlugin b;
    b.restoreState (saved);

    const auto restored = hostValues (b);

    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_NEAR (restored[i], set[i], 1.0e-5) << table[i].id;

    const auto xml = pluginXml (b.saveState());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "My Round Trip");
    EXPECT_EQ (b.saveState(), saved);
}

TEST_F (HostStateTest, GarbageTruncatedAndEmptyChunksChangeNothing)
{
    const auto& table = expected::parameters();
    HostedPlugin host;
    juce::Random random (5);

    for (size_t i = 0; i < table.size(); ++i)
        host.parameter ((int) i).setValueNotifyingHost ((float) normalised (table[i], randomPlain (table[i], random)));

    const auto baseline = host.saveState();

    // Once through a restore, so the host reads back the values as the plug-in holds them.
    host.restoreState (baseline);
    ASSERT_EQ (host.saveState(), baseline);
    const auto valuesBefore = hostValues (host);
    const auto chunk = HostedPlugin::componentState (baseline);
    ASSERT_GT (chunk.getSize(), 100u);

    // The plug-in's chunk alone, without the wrapper's trailer, cut short.
    const auto plugin = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (plugin, nullptr);
    juce::MemoryBlock own;
    juce::AudioProcessor::copyXmlToBinary (*plugin, own);

    juce::MemoryBlock garbage (700);
    juce::Random (11).fillBitsRandomly (garbage.getData(), garbage.getSize());
    garbage[0] = 0;

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "empty", {} },
        { "garbage", garbage },
        { "header only", juce::MemoryBlock (own.getData(), 8) },
        { "truncated", juce::MemoryBlock (own.getData(), own.getSize() / 2) },
        { "truncated with the trailer", juce::MemoryBlock (chunk.getData(), chunk.getSize() / 2) },
    };

    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE (what);
        host.restoreState (HostedPlugin::hostStateWithComponent (bytes));
        EXPECT_EQ (hostValues (host), valuesBefore);
        EXPECT_EQ (host.saveState(), baseline);
    }
}

TEST_F (HostStateTest, ANanInAChunkGivesThatParameterItsDefault)
{
    HostedPlugin host;
    host.setNormalised ("Cutoff", 0.9f);
    host.setNormalised ("Resonance", 0.9f);

    auto xml = pluginXml (host.saveState());
    ASSERT_NE (xml, nullptr);
    xml->getChildByAttribute ("id", "cutoff")->setAttribute ("value", "nan");
    xml->getChildByAttribute ("id", "resonance")->setAttribute ("value", "0.5");
    host.restoreState (hostStateWith (*xml));

    const auto& cutoff = expected::parameters()[7];
    ASSERT_STREQ (cutoff.id, "cutoff");
    EXPECT_NEAR (host.parameterNamed ("Cutoff").getValue(), expected::normalisedDefault (cutoff), 1.0e-6);
    EXPECT_NEAR (host.parameterNamed ("Resonance").getValue(), 0.5, 1.0e-6);
}

TEST_F (HostStateTest, AFactoryPresetRecalledThroughTheHostShowsItsSettings)
{
    HostedPlugin host;
    const auto& preset = expected::factoryPresets()[2];
    ASSERT_EQ (preset.name, "03 - Acid Squelch");

    // A project that was saved with this preset loaded.
    auto xml = juce::parseXML (presetFolder().getChildFile (preset.name + ".kvpreset"));
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("presetName", preset.name);
    host.restoreState (hostStateWith (*xml));

    const auto& table = expected::parameters();

    for (size_t i = 0; i < table.size(); ++i)
    {
        auto plain = (double) table[i].defaultValue;

        for (const auto& [id, value] : preset.overrides)
            if (id == table[i].id)
                plain = value;

        EXPECT_NEAR (host.parameter ((int) i).getValue(), normalised (table[i], plain), 1.0e-5) << table[i].id;
    }

    const auto saved = pluginXml (host.saveState());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), juce::String (preset.name));
}

namespace
{
    /** A thread with the small stack that some hosts give the thread they load state on. */
    class SmallStackThread final : public juce::Thread
    {
    public:
        explicit SmallStackThread (std::function<void()> toRun)
            : juce::Thread ("state loader", 256 * 1024), work (std::move (toRun))
        {
        }

        void run() override { work(); }

    private:
        std::function<void()> work;
    };

    /** Runs the call on a small stack while this, the message thread, serves the message lock
        that the host's state call takes.
    */
    void runOnSmallStack (std::function<void()> call)
    {
        SmallStackThread thread (std::move (call));
        thread.startThread();

        while (thread.isThreadRunning())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
} // namespace

TEST_F (HostStateTest, AChunkNestedTooDeepChangesNothingEvenOnAStateThreadWithASmallStack)
{
    HostedPlugin host;
    host.set ("cutoff", 5000.0f);
    host.set ("resonance", 0.5f);

    const auto baseline = host.saveState();
    host.restoreState (baseline);
    const auto valuesBefore = hostValues (host);

    // The deepest nesting the plug-in reads; its own documents are two deep.
    constexpr int limit = 64;

    struct Case
    {
        const char* what;
        int depth;
        bool smallStack, loads;
    };

    const Case cases[] {
        { "a hundred thousand deep", documents::crashingDepth, false, false },
        { "a thousand deep, on a small stack", 1000, true, false },
        { "one past the limit, on a small stack", limit + 1, true, false },
        { "at the limit, on a small stack", limit, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto state = HostedPlugin::hostStateWithComponent (documents::binaryChunk (documents::parameterDocument (c.depth)));
        const auto restore = [&] { host.restoreState (state); };

        if (c.smallStack)
            runOnSmallStack (restore);
        else
            restore();

        if (c.loads)
        {
            EXPECT_NEAR (host.parameter (expected::hostIndex ("cutoff")).getValue(), expected::normalised ("cutoff", 321.0f), 1.0e-6);
            EXPECT_NEAR (host.parameter (expected::hostIndex ("resonance")).getValue(), expected::normalised ("resonance", 0.0f), 1.0e-6);
            host.restoreState (baseline);
        }
        else
        {
            EXPECT_EQ (hostValues (host), valuesBefore);
            EXPECT_EQ (host.saveState(), baseline);
        }
    }
}

namespace
{
    /** The wrapper's private data as the wrapper writes it: one flat tree holding its bypass,
        here with an optional text property that makes it longer.
    */
    juce::MemoryBlock wrapperTrailer (bool bypassed, const juce::String& padding = {})
    {
        juce::ValueTree tree ("JUCEPrivateData");
        tree.setProperty ("Bypass", bypassed, nullptr);

        if (padding.isNotEmpty())
            tree.setProperty ("Padding", padding, nullptr);

        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    /** A flat trailer that switches the bypass off, padded to exactly this many bytes. */
    juce::MemoryBlock wrapperTrailerOfSize (size_t bytes)
    {
        for (int length = 1;; ++length)
        {
            auto trailer = wrapperTrailer (false, juce::String::repeatedString ("x", length));

            if (trailer.getSize() == bytes)
                return trailer;

            if (trailer.getSize() > bytes)
                throw std::logic_error ("no padding gives a trailer of " + std::to_string (bytes) + " bytes");
        }
    }

    /** A trailer whose tree switches the bypass off and holds a chain of children, `depth` levels
        in all. Written by hand: the framework's writer recurses as deep as its reader.
    */
    juce::MemoryBlock nestedWrapperTrailer (int depth)
    {
        juce::MemoryOutputStream out;
        out.writeString ("JUCEPrivateData");
        out.writeCompressedInt (1);
        out.writeString ("Bypass");
        juce::var (false).writeToStream (out);

        for (int level = 2; level <= depth; ++level)
        {
            out.writeCompressedInt (1); // the level above has one child ...
            out.writeString ("a");      // ... of this type ...
            out.writeCompressedInt (0); // ... with no properties
        }

        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    /** What the wrapper stores for the plug-in: the processor's chunk, 8 zero bytes, the trailer,
        the trailer's size in 8 little-endian bytes and the wrapper's identifier.
    */
    juce::MemoryBlock framed (const juce::MemoryBlock& chunk, const juce::MemoryBlock& trailer,
                              std::optional<juce::uint64> sizeField = {})
    {
        juce::MemoryOutputStream out;
        out << chunk;
        out.writeInt64 (0);
        out << trailer;
        out.writeInt64 ((juce::int64) sizeField.value_or (trailer.getSize()));
        out << "JUCEPrivateData";
        return out.getMemoryBlock();
    }

    bool wrapperBypassed (HostedPlugin& host)
    {
        return host.plugin().getBypassParameter()->getValue() >= 0.5f;
    }
} // namespace

TEST_F (HostStateTest, ADamagedWrapperTrailerNeverReachesOutsideTheStateNorSetsTheBypass)
{
    HostedPlugin host;
    ASSERT_NE (host.plugin().getBypassParameter(), nullptr);
    host.set ("cutoff", 5000.0f);

    // The processor's own chunk as a project saved it, and one that sets the cutoff to 321 Hz.
    const auto xml = pluginXml (host.saveState());
    ASSERT_NE (xml, nullptr);
    juce::MemoryBlock saved;
    juce::AudioProcessor::copyXmlToBinary (*xml, saved);
    const auto chunk = documents::binaryChunk (documents::parameterDocument (1));

    // The longest trailer the wrapper reads; its own is 29 bytes.
    constexpr size_t bound = 1024;

    struct Case
    {
        const char* what;
        juce::MemoryBlock state;
        bool bypassBefore, loads, bypassAfter, smallStack = false;
    };

    const auto offTrailer = wrapperTrailer (false);

    const Case cases[] {
        { "the size field past the chunk", framed (chunk, offTrailer, 0xFFFFFFFF00000010ull), true, false, true },
        { "the size field 4096 bytes too large", framed (chunk, offTrailer, offTrailer.getSize() + 4096), true, false, true },
        { "a trailer nested a hundred thousand deep", framed (chunk, nestedWrapperTrailer (documents::crashingDepth)), true, true, true },
        { "a trailer with one child", framed (chunk, nestedWrapperTrailer (2)), true, true, true },
        { "a trailer one byte past the bound", framed (chunk, wrapperTrailerOfSize (bound + 1)), true, true, true },
        { "a trailer at the bound", framed (chunk, wrapperTrailerOfSize (bound)), true, true, false },
        { "an intact trailer with the bypass on", framed (chunk, wrapperTrailer (true)), false, true, true },
        { "an intact trailer with the bypass off", framed (chunk, offTrailer), true, true, false },
        // Deep enough to overflow a reader that recurses on a 256 kB stack, not on the main thread's.
        { "a deep trailer on a small stack", framed (chunk, nestedWrapperTrailer (5000)), true, true, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        host.restoreState (HostedPlugin::hostStateWithComponent (framed (saved, wrapperTrailer (c.bypassBefore))));
        ASSERT_EQ (wrapperBypassed (host), c.bypassBefore);
        const auto before = host.saveState();
        const auto valuesBefore = hostValues (host);

        const auto state = HostedPlugin::hostStateWithComponent (c.state);
        const auto restore = [&] { host.restoreState (state); };

        if (c.smallStack)
            runOnSmallStack (restore);
        else
            restore();

        EXPECT_EQ (wrapperBypassed (host), c.bypassAfter);

        if (c.loads)
        {
            EXPECT_NEAR (host.parameter (expected::hostIndex ("cutoff")).getValue(), expected::normalised ("cutoff", 321.0f), 1.0e-6);
        }
        else
        {
            EXPECT_EQ (hostValues (host), valuesBefore);
            EXPECT_EQ (host.saveState(), before);
        }
    }
}
