#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "presets/PresetManager.h"

/** The plug-in's audio processor: owns the parameter tree and every piece of engine state. */
class VelafonAudioProcessor final : public juce::AudioProcessor
{
public:
    VelafonAudioProcessor();
    ~VelafonAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState apvts;
    PresetManager presetManager;

private:
    friend struct ProcessorTestAccess;

    void resetSmoother (juce::SmoothedValue<float>& smoother, const char* parameterId, double sampleRate);

    juce::SmoothedValue<float> inputGainSmoother;
    juce::SmoothedValue<float> outputGainSmoother;
    juce::SmoothedValue<float> mixSmoother;
    juce::SmoothedValue<float> driveSmoother;
    juce::SmoothedValue<float> cutoffSmoother;
    juce::SmoothedValue<float> resonanceSmoother;
    juce::SmoothedValue<float> arpColorSmoother;
    juce::SmoothedValue<float> ms20HpCutoffSmoother;
    juce::SmoothedValue<float> ms20LpCutoffSmoother;
    juce::SmoothedValue<float> semModeMorphSmoother;
    juce::SmoothedValue<float> semBpLevelSmoother;
    juce::SmoothedValue<float> env1AmountSmoother;

    double currentSampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelafonAudioProcessor)
};
