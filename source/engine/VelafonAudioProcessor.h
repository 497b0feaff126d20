#pragma once

#include "engine/BlockParameters.h"
#include "engine/EnvelopeGenerator.h"
#include "engine/FilterChannel.h"
#include "engine/LFO.h"
#include "engine/ModMatrix.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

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

    /** Largest absolute input and output sample of the last processed block, for the meters. */
    std::atomic<float> inputPeak { 0.0f };
    std::atomic<float> outputPeak { 0.0f };

    /** The arithmetic the signal path runs on. The fused kind is the plain one compiled for
        processors with fused multiply-add, taken where the processor has it; the reference runs
        the exact tanh, for tests that measure how far the others stray. */
    enum class Arithmetic { reference, plain, fused };

    /** True where this build and this processor can run the fused arithmetic. */
    static bool canFuse() noexcept;

private:
    friend struct ProcessorTestAccess;

    float rawValue (const char* parameterId) const;
    void resetSmoother (juce::SmoothedValue<float>& smoother, const char* parameterId, double sampleRate);
    void readModSlotParameters();
    void processSamples (juce::AudioBuffer<float>& buffer, int model);

    template <typename Model, typename FastTanh, bool mayFuse>
    void processSamplesWith (juce::AudioBuffer<float>& buffer, int model);

    template <typename Model, typename Tanh>
    void runSamples (juce::AudioBuffer<float>& buffer, int model);

    const BlockParameters blockParameters;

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

    std::array<FilterChannel, 2> filterChannels;
    EnvelopeGenerator env1;
    EnvelopeGenerator env2;
    float followerLevel = 0.0f;
    bool gateOpen = false;
    LFO lfo1;
    LFO lfo2;
    ModMatrix modMatrix;
    std::atomic<float> velocity { 1.0f };
    std::atomic<float> modWheel { 0.0f };
    int currentModel = 0;
    int modelFadeCounter = 0;

    // The input of the piece of the block being processed, as it arrived, for the dry part of the
    // mix; sized in the constructor and in prepareToPlay, never on the audio thread.
    juce::AudioBuffer<float> dryBuffer;

    double currentSampleRate = 44100.0;

    // Chosen once, when the processor is built; the tests switch it to compare the kinds.
    Arithmetic arithmetic = canFuse() ? Arithmetic::fused : Arithmetic::plain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelafonAudioProcessor)
};
