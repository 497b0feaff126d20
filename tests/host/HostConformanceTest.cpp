#include "ExpectedParameters.h"
#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

namespace
{
    /** The plug-in's unit and program-list interface, as a VST3 host asks the component for it. */
    Steinberg::Vst::IUnitInfo* unitInfoOf (HostedPlugin& host)
    {
        struct Visitor final : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override
            {
                if (auto* component = client.getIComponentPtr())
                    component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&unitInfo));
            }

            Steinberg::Vst::IUnitInfo* unitInfo = nullptr;
        };

        Visitor visitor;
        host.plugin().getExtensions (visitor);
        return visitor.unitInfo;
    }

    juce::String toString (const Steinberg::Vst::String128 text)
    {
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }
} // namespace

// A host writes an in-between value to a switch; the plug-in takes it as on or off. After a state
// restore that leaves the switch as it was, the host must read back exactly that on or off.
TEST (HostConformance, SwitchesReadBackExactlyOnOrOffAfterARestoreThatLeavesThemAsTheyWere)
{
    const auto& table = expected::parameters();

    struct Case { float written, readBack; };
    const Case cases[] { { 0.53f, 1.0f }, { 0.47f, 0.0f }, { 0.999f, 1.0f }, { 0.001f, 0.0f } };

    int switches = 0;

    for (size_t i = 0; i < table.size(); ++i)
    {
        if (table[i].kind != expected::Kind::Bool)
            continue;

        ++switches;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (table[i].id) + " written as " + std::to_string (c.written));
            HostedPlugin host;
            auto& parameter = host.parameter ((int) i);

            parameter.setValueNotifyingHost (c.written);
            juce::AudioBuffer<float> block (2, 512);
            block.clear();
            host.process (block);

            host.restoreState (host.saveState());
            EXPECT_EQ (parameter.getValue(), c.readBack);
        }
    }

    EXPECT_EQ (switches, 8);
}

// As a validator does: random values everywhere, a saved state, other random values, the state
// restored; every parameter must read back what it held when the state was saved.
TEST (HostConformance, RandomValuesComeBackFromARestoredStateForEveryParameter)
{
    const auto count = (int) expected::parameters().size();
    HostedPlugin host;
    juce::Random random (97);

    auto setRandomValues = [&]
    {
        for (int i = 0; i < count; ++i)
            host.parameter (i).setValueNotifyingHost (random.nextFloat());

        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        host.process (block);
    };

    setRandomValues();
    const auto saved = host.saveState();

    // What the plug-in holds, as the host reads it after the state has been through it once.
    host.restoreState (saved);
    std::vector<float> held;

    for (int i = 0; i < count; ++i)
        held.push_back (host.parameter (i).getValue());

    setRandomValues();
    host.restoreState (saved);

    for (int i = 0; i < count; ++i)
        EXPECT_EQ (host.parameter (i).getValue(), held[(size_t) i]) << expected::parameters()[(size_t) i].id;
}

TEST (HostConformance, TheSingleProgramIsNamedDefaultInTheProgramListAHostReads)
{
    HostedPlugin host;
    auto* unitInfo = unitInfoOf (host);
    ASSERT_NE (unitInfo, nullptr);

    ASSERT_EQ (unitInfo->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (unitInfo->getProgramListInfo (0, list), Steinberg::kResultTrue);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::UnitInfo root {};
    ASSERT_EQ (unitInfo->getUnitInfo (0, root), Steinberg::kResultTrue);
    EXPECT_EQ (root.programListId, list.id);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (unitInfo->getProgramName (list.id, 0, name), Steinberg::kResultTrue);
    EXPECT_EQ (toString (name), "Default");

    unitInfo->release();
}
