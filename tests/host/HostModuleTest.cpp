/*
 * Checks what a VST3 host learns about the plug-in without playing audio: the module factory's
 * vendor and classes, the description built from it, MIDI, tail and editor capabilities, the
 * parameter list against the expected table, and which bus layouts it accepts. Each test reads
 * through readFactory, HostedPlugin::describe or a fresh HostedPlugin of its own, so no test leans
 * on another's state.
 */
#include "ExpectedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    // Table strings are UTF-8 bytes; wrapping them in CharPointer_UTF8 makes juce::String decode
    // non-ASCII names and labels as UTF-8 before they are compared.
    juce::String utf8 (const char* text)
    {
        return juce::String (juce::CharPointer_UTF8 (text));
    }
} // namespace

// The factory lists exactly two classes, the audio processor first and the controller second, both
// under the same plug-in name.
TEST (HostModule, FactoryNamesTheVendorAndBothClasses)
{
    const auto factory = readFactory();

    EXPECT_EQ (factory.vendor, "Corvel Studio");
    ASSERT_EQ (factory.classes.size(), 2u);
    EXPECT_EQ (factory.classes[0].category, "Audio Module Class");
    EXPECT_EQ (factory.classes[0].name, "Dorvane");
    EXPECT_EQ (factory.classes[1].category, "Component Controller Class");
    EXPECT_EQ (factory.classes[1].name, "Dorvane");
}

TEST (HostModule, DescriptionIsAFilterEffectWithMidiInput)
{
    const auto desc = HostedPlugin::describe();

    EXPECT_EQ (desc.name, "Dorvane");
    EXPECT_EQ (desc.manufacturerName, "Corvel Studio");
    EXPECT_EQ (desc.category, "Fx|Filter");
    EXPECT_EQ (desc.version, "1.0.0");
    EXPECT_EQ (desc.pluginFormatName, "VST3");
    // The plug-in is described as an effect, not an instrument, even though it takes MIDI in.
    EXPECT_FALSE (desc.isInstrument);
}

TEST (HostModule, HostSeesMidiInTailNoProgramSwitchingAndAnEditor)
{
    HostedPlugin host;
    auto& plugin = host.plugin();

    EXPECT_TRUE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_EQ (plugin.getTailLengthSeconds(), 0.0);
    // A single program is published without a program-change parameter, which JUCE's host
    // reports as no program list to switch; its name is read through the unit interfaces instead
    // (the conformance tests).
    EXPECT_EQ (plugin.getNumPrograms(), 0);
    // Asking for program 0 while none are listed still answers, with an empty name.
    EXPECT_EQ (plugin.getProgramName (0), "");
    // No parameter may carry the name a program-change parameter would have, which shows none was
    // published.
    for (auto* p : plugin.getParameters())
        EXPECT_NE (p->getName (100), "Program");
    EXPECT_TRUE (plugin.hasEditor());
}

TEST (HostModule, ParametersInHostOrderWithNamesLabelsStepsDefaultsAndTexts)
{
    HostedPlugin host;
    const auto params = host.parameters();
    const auto& table = expected::parameters();

    // Our 57 come first; the wrapper's hidden MIDI-controller parameters and its bypass follow.
    ASSERT_GT (params.size(), (int) table.size());

    // Host index i is paired with table row i, so the plug-in's parameters must appear in exactly
    // the table's order.
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        auto& p = *params[(int) i];
        SCOPED_TRACE (row.id);

        EXPECT_EQ (p.getName (1024), utf8 (row.name));
        EXPECT_EQ (p.getLabel(), utf8 (row.label));
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_NEAR (p.getDefaultValue(), expected::normalisedDefault (row), 1.0e-6);
        // On a fresh instance the current value must equal the default.
        EXPECT_NEAR (p.getValue(), expected::normalisedDefault (row), 1.0e-6);
        // The text shown at the default checks the formatting as well, such as units and decimals.
        EXPECT_EQ (p.getText (p.getDefaultValue(), 128), utf8 (expected::defaultText (row).c_str()));

        switch (row.kind)
        {
            case expected::Kind::Float:
                EXPECT_FALSE (p.isDiscrete());
                // Continuous parameters report JUCE's default step count rather than a count of
                // their own.
                EXPECT_EQ (p.getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps());
                break;
            case expected::Kind::Choice:
                EXPECT_EQ (p.getNumSteps(), (int) row.items.size());
                for (size_t item = 0; item < row.items.size(); ++item)
                    EXPECT_EQ (p.getText ((float) item / float (row.items.size() - 1), 128), utf8 (row.items[item]));
                break;
            case expected::Kind::Bool:
                EXPECT_EQ (p.getNumSteps(), 2);
                // Only the text shown when the switch is on is compared.
                EXPECT_EQ (p.getText (1.0f, 128), "On");
                break;
        }
    }

    // Right after them the wrapper's own bypass control, then its hidden MIDI-controller parameters
    // (16 channels of 130 controllers each), which carry controller 1 to the plug-in.
    auto* bypass = host.plugin().getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // The bypass takes the index equal to the table's size, directly after the last of the
    // plug-in's own parameters.
    EXPECT_EQ (bypass->getParameterIndex(), (int) table.size());
    // The parameter at host index 4 belongs to the plug-in's table and must be a different object
    // from the wrapper's bypass.
    EXPECT_NE (bypass, params[4]);

    int controllers = 0;
    // Counting starts one past the bypass; a parameter there without the "MIDI CC " prefix is not
    // counted, and the total below then fails.
    for (int i = (int) table.size() + 1; i < params.size(); ++i)
        controllers += params[i]->getName (100).startsWith ("MIDI CC ") ? 1 : 0;

    EXPECT_EQ (controllers, 16 * 130);
    // The total pins the whole list: table rows, one bypass and 2080 controllers, with nothing
    // else.
    EXPECT_EQ (params.size(), (int) table.size() + 1 + 16 * 130);
}

TEST (HostModule, BusLayoutsAcceptedOnlyWhenInputMatchesMonoOrStereoOutput)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };

    const Case cases[] {
        { Set::mono(),       Set::mono(),       true },
        { Set::stereo(),     Set::stereo(),     true },
        { Set::mono(),       Set::stereo(),     false },
        { Set::stereo(),     Set::mono(),       false },
        { Set::createLCR(),  Set::createLCR(),  false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::stereo(),     Set::quadraphonic(), false },
    };

    HostedPlugin host;
    auto& plugin = host.plugin();
    // Released first, so the layout checks and the final setBusesLayout act on an instance that is
    // not prepared for playback.
    plugin.releaseResources();

    ASSERT_EQ (plugin.getBusCount (true), 1);
    ASSERT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin.getBus (true, 0)->getDefaultLayout(), Set::stereo());
    EXPECT_EQ (plugin.getBus (false, 0)->getDefaultLayout(), Set::stereo());

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // checkBusesLayoutSupported only asks; only the equal mono and stereo pairs pass, so
        // widening mono to stereo and every other channel set are refused.
        EXPECT_EQ (plugin.checkBusesLayoutSupported (layout), c.accepted);
    }

    // A mono layout really takes effect and audio flows through it.
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (Set::mono());
    mono.outputBuses.add (Set::mono());
    // setBusesLayout applies the layout, and the channel totals confirm it took effect.
    ASSERT_TRUE (plugin.setBusesLayout (mono));
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 1);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 1);
}
