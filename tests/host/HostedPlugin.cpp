/*
 * Loads the built VST3 bundle through JUCE's VST3 hosting and drives the instance the way a host
 * would, so tests can read and set parameters, process audio, and save or rebuild state. The
 * constructor describes the bundle, creates the instance, attaches the shared play head and
 * prepares it; every other member works on that instance. Parameters set by ID are found through
 * the expected table's host order, so a test that uses set also checks that the plug-in lists its
 * parameters in that order. componentState and hostStateWithComponent take apart and rebuild the
 * XML wrapper that JUCE's host puts around the component's bytes, and readFactory calls the
 * module's exported entry points directly.
 */
#include "HostedPlugin.h"

#include "ExpectedParameters.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <stdexcept>
#include <string>

juce::Optional<juce::AudioPlayHead::PositionInfo> TestPlayHead::getPosition() const
{
    // With hasPosition false the plug-in gets no position at all; otherwise the position carries
    // only the tempo, and an empty bpm leaves even that unset.
    if (! hasPosition)
        return {};

    PositionInfo info;
    info.setBpm (bpm);
    return info;
}

juce::File HostedPlugin::bundle()
{
    return juce::File (DORVANE_VST3_BUNDLE);
}

juce::PluginDescription HostedPlugin::describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle().getFullPathName());

    // Zero descriptions means the bundle did not load, and more than one would make the choice
    // ambiguous, so both cases throw.
    if (found.size() != 1)
        throw std::runtime_error ("expected exactly one plug-in in " + bundle().getFullPathName().toStdString());

    return *found[0];
}

// desc is filled by describe before instance is created, since members initialise in declaration
// order and creation needs the description.
HostedPlugin::HostedPlugin (double sampleRate, int blockSize)
    : desc (describe())
{
    juce::VST3PluginFormat format;
    juce::String error;
    instance = format.createInstanceFromDescription (desc, sampleRate, blockSize, error);

    // createInstanceFromDescription returns null on failure and leaves the reason in error.
    if (instance == nullptr)
        throw std::runtime_error ("cannot create the plug-in: " + error.toStdString());

    // The play head is attached before prepareToPlay so the first processed block can already read
    // a tempo; playHead is declared before instance, so it outlives the instance that holds its
    // address.
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (sampleRate, blockSize);
}

juce::AudioProcessorParameter& HostedPlugin::parameter (int hostIndex) const
{
    auto params = parameters();

    // isPositiveAndBelow rejects negative indexes as well as those at or past the count.
    if (! juce::isPositiveAndBelow (hostIndex, params.size()))
        throw std::out_of_range ("no parameter at host index " + std::to_string (hostIndex));

    return *params[hostIndex];
}

juce::AudioProcessorParameter& HostedPlugin::parameterNamed (const juce::String& name) const
{
    // The first parameter whose name, read up to 1024 characters, matches exactly is returned.
    for (auto* p : parameters())
        if (p->getName (1024) == name)
            return *p;

    throw std::out_of_range ("no parameter named " + name.toStdString());
}

void HostedPlugin::setNormalised (const juce::String& name, float normalised)
{
    parameterNamed (name).setValueNotifyingHost (normalised);
}

void HostedPlugin::set (const char* id, float plain)
{
    // The index comes from the expected table, not from the plug-in, so a difference in order sets
    // the wrong parameter; set ("mix", 50) writes 0.5 to host index 2.
    parameter (expected::hostIndex (id)).setValueNotifyingHost (expected::normalised (id, plain));
}

void HostedPlugin::routeSlot (int slot, float source, float destination, float amount)
{
    // Slot 2 gives IDs such as mod2Source; a slot outside 1..4 has no such ID and makes hostIndex
    // throw. The slot is enabled last, after its routing and amount are in place.
    const auto prefix = "mod" + std::to_string (slot);
    set ((prefix + "Source").c_str(), source);
    set ((prefix + "Dest").c_str(), destination);
    set ((prefix + "Amount").c_str(), amount);
    set ((prefix + "Enabled").c_str(), 1.0f);
}

void HostedPlugin::prepare (double sampleRate, int blockSize)
{
    // Resources are released before the new rate and block size are set, then the instance is
    // prepared again with them.
    instance->releaseResources();
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
}

void HostedPlugin::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    instance->processBlock (buffer, midi);
}

void HostedPlugin::process (juce::AudioBuffer<float>& buffer)
{
    // Audio-only processing passes an empty MIDI buffer.
    juce::MidiBuffer none;
    process (buffer, none);
}

juce::MemoryBlock HostedPlugin::saveState()
{
    juce::MemoryBlock state;
    // The block holds the state in the host's own format, the XML wrapper that componentState
    // reads.
    instance->getStateInformation (state);
    return state;
}

void HostedPlugin::restoreState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock HostedPlugin::componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;

    // Bytes that are not a binary XML state, or XML without an IComponent child, leave the result
    // empty.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            bytes.fromBase64Encoding (component->getAllSubText());

    return bytes;
}

juce::MemoryBlock HostedPlugin::hostStateWithComponent (const juce::MemoryBlock& componentBytes)
{
    // The layout in which JUCE's VST3 host keeps a plug-in's state.
    juce::XmlElement state ("VST3PluginState");
    // The component's bytes go in as base64 text, the same encoding componentState decodes, so the
    // two round-trip.
    state.createNewChildElement ("IComponent")->addTextElement (componentBytes.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

FactoryInfo readFactory()
{
    // The path follows the bundle's Linux x86_64 layout, Contents/x86_64-linux/<bundle name>.so.
    auto library = HostedPlugin::bundle().getChildFile ("Contents")
                       .getChildFile ("x86_64-linux")
                       .getChildFile (HostedPlugin::bundle().getFileNameWithoutExtension() + ".so");

    juce::DynamicLibrary module;

    if (! module.open (library.getFullPathName()))
        throw std::runtime_error ("cannot open " + library.getFullPathName().toStdString());

    using ModuleEntry = bool (*) (void*);
    using ModuleExit = bool (*)();
    using GetFactory = Steinberg::IPluginFactory* (*)();

    auto entry = reinterpret_cast<ModuleEntry> (module.getFunction ("ModuleEntry"));
    auto exit = reinterpret_cast<ModuleExit> (module.getFunction ("ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));

    // All three exports are needed, since the module is entered before its factory is asked for
    // and exited afterwards.
    if (entry == nullptr || exit == nullptr || getFactory == nullptr)
        throw std::runtime_error ("the module does not export its entry points");

    // ModuleEntry receives the library's native handle and runs before GetPluginFactory.
    entry (module.getNativeHandle());

    FactoryInfo result;

    if (auto* factory = getFactory())
    {
        Steinberg::PFactoryInfo info {};
        factory->getFactoryInfo (&info);
        // The factory's fixed-size character fields become juce::String values here, before the
        // factory is released.
        result.vendor = info.vendor;

        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo classInfo {};
            factory->getClassInfo (i, &classInfo);
            result.classes.push_back ({ classInfo.category, classInfo.name });
        }

        // release drops the reference GetPluginFactory handed out; ModuleExit below runs even when
        // no factory was returned.
        factory->release();
    }

    exit();
    return result;
}
