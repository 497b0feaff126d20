#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A play head whose tempo a test can set; no tempo at all when it holds none. */
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    juce::Optional<double> bpm = 120.0;
    bool hasPosition = true;
};

/** The built Dorvane.vst3, loaded through JUCE's own VST3 hosting as a host loads it. Every
    check of what a host sees goes through this class, so a new check is a few lines of a test.
*/
class HostedPlugin
{
public:
    explicit HostedPlugin (double sampleRate = 48000.0, int blockSize = 512);

    static juce::File bundle();
    static juce::PluginDescription describe();

    juce::AudioPluginInstance& plugin() { return *instance; }
    const juce::PluginDescription& description() const { return desc; }

    /** The parameters as the host lists them. */
    juce::Array<juce::AudioProcessorParameter*> parameters() const { return instance->getParameters(); }
    juce::AudioProcessorParameter& parameter (int hostIndex) const;
    juce::AudioProcessorParameter& parameterNamed (const juce::String& name) const;

    /** Sets a parameter as a host does, by its normalised value. */
    void setNormalised (const juce::String& name, float normalised);

    /** Sets a parameter by its host index, found from its ID, with a plain value in its unit
        (an item index for a choice, 0 or 1 for a switch). */
    void set (const char* id, float plain);

    /** Routes modulation slot 1..4 from a source to a destination (their item indexes) and
        enables it. */
    void routeSlot (int slot, float source, float destination, float amount);

    void prepare (double sampleRate, int blockSize);
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void process (juce::AudioBuffer<float>& buffer);

    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& state);

    /** The bytes that the plug-in's component wrote into a saved host state: the plug-in's own
        chunk followed by the wrapper's trailer. Empty when the state holds none.
    */
    static juce::MemoryBlock componentState (const juce::MemoryBlock& hostState);

    /** A host state that hands exactly these bytes to the plug-in's component. */
    static juce::MemoryBlock hostStateWithComponent (const juce::MemoryBlock& componentBytes);

    TestPlayHead playHead;

private:
    juce::PluginDescription desc;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

/** The module's factory, read straight through its exported entry point. */
struct FactoryClass
{
    juce::String category, name;
};

struct FactoryInfo
{
    juce::String vendor;
    std::vector<FactoryClass> classes;
};

FactoryInfo readFactory();
