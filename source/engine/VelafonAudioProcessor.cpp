#include "engine/VelafonAudioProcessor.h"

#include "engine/ParamIDs.h"
#include "engine/ParameterLayout.h"
#include "presets/ParameterState.h"

namespace
{
    constexpr double smoothingSeconds = 0.02;
}

VelafonAudioProcessor::VelafonAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", createParameterLayout()),
      presetManager (apvts)
{
}

VelafonAudioProcessor::~VelafonAudioProcessor() = default;

const juce::String VelafonAudioProcessor::getName() const
{
    return "Velafon";
}

void VelafonAudioProcessor::resetSmoother (juce::SmoothedValue<float>& smoother, const char* parameterId,
                                           double sampleRate)
{
    smoother.reset (sampleRate, smoothingSeconds);
    smoother.setCurrentAndTargetValue (apvts.getRawParameterValue (parameterId)->load());
}

void VelafonAudioProcessor::prepareToPlay (double sampleRate, int /*maximumExpectedSamplesPerBlock*/)
{
    currentSampleRate = sampleRate;

    resetSmoother (inputGainSmoother,    ParamIDs::inputGain,    sampleRate);
    resetSmoother (outputGainSmoother,   ParamIDs::outputGain,   sampleRate);
    resetSmoother (mixSmoother,          ParamIDs::mix,          sampleRate);
    resetSmoother (driveSmoother,        ParamIDs::drive,        sampleRate);
    resetSmoother (cutoffSmoother,       ParamIDs::cutoff,       sampleRate);
    resetSmoother (resonanceSmoother,    ParamIDs::resonance,    sampleRate);
    resetSmoother (arpColorSmoother,     ParamIDs::arpColor,     sampleRate);
    resetSmoother (ms20HpCutoffSmoother, ParamIDs::ms20HpCutoff, sampleRate);
    resetSmoother (ms20LpCutoffSmoother, ParamIDs::ms20LpCutoff, sampleRate);
    resetSmoother (semModeMorphSmoother, ParamIDs::semModeMorph, sampleRate);
    resetSmoother (semBpLevelSmoother,   ParamIDs::semBpLevel,   sampleRate);
    resetSmoother (env1AmountSmoother,   ParamIDs::env1Amount,   sampleRate);
}

void VelafonAudioProcessor::releaseResources()
{
}

void VelafonAudioProcessor::processBlock (juce::AudioBuffer<float>& /*buffer*/, juce::MidiBuffer& /*midiMessages*/)
{
    // Audio passes through unchanged until the filter path is in place.
}

double VelafonAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool VelafonAudioProcessor::acceptsMidi() const
{
    return true;
}

bool VelafonAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* VelafonAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool VelafonAudioProcessor::hasEditor() const
{
    return true;
}

int VelafonAudioProcessor::getNumPrograms()
{
    return 1;
}

int VelafonAudioProcessor::getCurrentProgram()
{
    return 0;
}

void VelafonAudioProcessor::setCurrentProgram (int /*index*/)
{
}

const juce::String VelafonAudioProcessor::getProgramName (int /*index*/)
{
    return {};
}

void VelafonAudioProcessor::changeProgramName (int /*index*/, const juce::String& /*newName*/)
{
}

void VelafonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    presetManager.storeToState (state);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VelafonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    const auto state = juce::ValueTree::fromXml (*xml);

    if (! state.isValid())
        return;

    ParameterState::replace (apvts, state);
    presetManager.restoreFromState (state);
}

bool VelafonAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelafonAudioProcessor();
}
