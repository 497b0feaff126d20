#include "engine/VelafonAudioProcessor.h"

#include "editor/VelafonAudioProcessorEditor.h"
#include "engine/ChoiceCodes.h"
#include "engine/FilterParams.h"
#include "engine/ParamIDs.h"
#include "engine/ParameterLayout.h"
#include "engine/SignalTanh.h"
#include "engine/StereoFilterStage.h"
#include "presets/ParameterState.h"

#include <limits>

// GCC and Clang can compile one function for instructions beyond the target's baseline, and tell
// at run time whether the processor has them.
#if (defined (__GNUC__) || defined (__clang__)) && (defined (__x86_64__) || defined (__i386__))
 #define DORVANE_FUSED_ARITHMETIC 1
#else
 #define DORVANE_FUSED_ARITHMETIC 0
#endif

namespace
{
    constexpr double smoothingSeconds = 0.02;

    constexpr float velocityScale = 1.0f / 127.0f;
    constexpr double defaultBpm = 120.0;

    constexpr float followerRise = 0.01f;
    constexpr float followerFall = 0.0001f;
    constexpr float gateThreshold = 0.01f;

    constexpr float cutoffOctavesPerUnit = 6.0f;
    constexpr float driveDbPerUnit = 24.0f;
    constexpr float mixPercentPerUnit = 100.0f;
    constexpr float ms20HzPerUnit = 10000.0f;

    // The dry buffer's length, and so the longest piece of the per-sample path, until the first
    // prepareToPlay gives the host's block size.
    constexpr int defaultPieceLength = 512;

    constexpr int modelFadeLength = 64;
    constexpr float outputLimit = 10.0f;

    void prepareChannel (FilterChannel& channel, double sampleRate, int maxBlock)
    {
        channel.lastOut = 0.0f;
        channel.dcX1 = 0.0f;
        channel.dcY1 = 0.0f;
        channel.prevIn = 0.0f;

        const auto filterRate = 2.0 * sampleRate;
        const auto filterBlock = 2 * maxBlock;

        channel.semFilter.prepare (filterRate, filterBlock);
        channel.arpFilter.prepare (filterRate, filterBlock);
        channel.moogFilter.prepare (filterRate, filterBlock);
        channel.ms20Filter.prepare (filterRate, filterBlock);

        // Two sections of a fourth-order Butterworth low-pass at 0.45 times the host rate.
        const auto corner = (float) (0.45 * sampleRate);
        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        channel.decimationFilter1.setCoefficients (*Coefficients::makeLowPass (filterRate, corner, 0.5411961f));
        channel.decimationFilter2.setCoefficients (*Coefficients::makeLowPass (filterRate, corner, 1.3065629f));
        channel.decimationFilter1.reset();
        channel.decimationFilter2.reset();
    }

    // Clears what a non-finite value has poisoned, so the channel's wet path recovers at once.
    void recoverChannel (FilterChannel& channel, int model)
    {
        channel.modelFor (model).reset();
        channel.lastOut = 0.0f;
        channel.dcX1 = 0.0f;
        channel.dcY1 = 0.0f;
        channel.prevIn = 0.0f;
        channel.decimationFilter1.reset();
        channel.decimationFilter2.reset();
    }

    float finiteOrZero (float x) noexcept
    {
        return std::isfinite (x) ? x : 0.0f;
    }
} // namespace

VelafonAudioProcessor::VelafonAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", createParameterLayout()),
      presetManager (apvts),
      blockParameters (apvts),
      dryBuffer ((int) filterChannels.size(), defaultPieceLength)
{
}

VelafonAudioProcessor::~VelafonAudioProcessor() = default;

float VelafonAudioProcessor::rawValue (const char* parameterId) const
{
    return apvts.getRawParameterValue (parameterId)->load();
}

const juce::String VelafonAudioProcessor::getName() const
{
    return "Velafon";
}

void VelafonAudioProcessor::resetSmoother (juce::SmoothedValue<float>& smoother, const char* parameterId,
                                           double sampleRate)
{
    smoother.reset (sampleRate, smoothingSeconds);
    smoother.setCurrentAndTargetValue (rawValue (parameterId));
}

void VelafonAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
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

    env1.prepare (sampleRate);
    env2.prepare (sampleRate);
    lfo1.prepare (sampleRate);
    lfo2.prepare (sampleRate);

    for (auto& channel : filterChannels)
        prepareChannel (channel, sampleRate, maximumExpectedSamplesPerBlock);

    followerLevel = 0.0f;
    gateOpen = false;
    modelFadeCounter = 0;

    dryBuffer.setSize ((int) filterChannels.size(), juce::jmax (1, maximumExpectedSamplesPerBlock));
}

void VelafonAudioProcessor::releaseResources()
{
}

void VelafonAudioProcessor::readModSlotParameters()
{
    for (int i = 0; i < 4; ++i)
    {
        const auto& slot = blockParameters.modSlots[(size_t) i];
        modMatrix.setSlot (i, (int) slot.source->load(), (int) slot.destination->load(), slot.amount->load(),
                           slot.enabled->load() > 0.5f);
    }
}

void VelafonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    // Only the raw bytes are read: building a MidiMessage could allocate for a long SysEx.
    for (const auto metadata : midiMessages)
    {
        if (metadata.numBytes < 3)
            continue;

        const auto status = metadata.data[0] & 0xf0;

        if (status == 0x90 && metadata.data[2] != 0)
            velocity.store ((float) metadata.data[2] * velocityScale);
        else if (status == 0xb0 && metadata.data[1] == 1)
            modWheel.store ((float) metadata.data[2] / 127.0f);
    }

    const auto& values = blockParameters;

    inputGainSmoother.setTargetValue (values.inputGain->load());
    outputGainSmoother.setTargetValue (values.outputGain->load());
    mixSmoother.setTargetValue (values.mix->load());
    driveSmoother.setTargetValue (values.drive->load());
    cutoffSmoother.setTargetValue (values.cutoff->load());
    resonanceSmoother.setTargetValue (values.resonance->load());
    arpColorSmoother.setTargetValue (values.arpColor->load());
    ms20HpCutoffSmoother.setTargetValue (values.ms20HpCutoff->load());
    ms20LpCutoffSmoother.setTargetValue (values.ms20LpCutoff->load());
    semModeMorphSmoother.setTargetValue (values.semModeMorph->load());
    semBpLevelSmoother.setTargetValue (values.semBpLevel->load());
    env1AmountSmoother.setTargetValue (values.env1Amount->load());

    EnvelopeGenerator* envelopes[] { &env1, &env2 };

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& e = values.envelopes[i];
        envelopes[i]->setParameters (e.attack->load(), e.decay->load(), e.sustain->load(), e.release->load());
    }

    auto bpm = defaultBpm;

    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            if (const auto hostBpm = position->getBpm())
                bpm = *hostBpm;

    LFO* lfos[] { &lfo1, &lfo2 };

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& l = values.lfos[i];
        lfos[i]->setBpm (bpm);
        lfos[i]->setParameters (l.rate->load(), l.sync->load() > 0.5f, (int) l.syncDivision->load(),
                                (int) l.shape->load(), l.depth->load(), l.phase->load());
    }

    readModSlotParameters();

    const auto model = (int) values.filterModel->load();

    // Bypassed: the audio leaves untouched and every piece of state stays where it was.
    if (values.bypass->load() > 0.5f)
        return;

    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    float peak = 0.0f;

    for (int ch = 0; ch < numChannels; ++ch)
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, numSamples));

    inputPeak.store (peak);

    // The per-sample path runs in pieces no longer than the dry buffer that prepareToPlay (or the
    // constructor, before any prepareToPlay) sized, so a longer block allocates nothing. All state
    // carries over from piece to piece and the block's settings above are taken once, so the
    // output is bit-identical to that of one long piece. A piece refers to the block's own
    // channels: it neither copies nor allocates.
    const auto pieceChannels = juce::jmin (numChannels, dryBuffer.getNumChannels());
    const auto pieceLength = dryBuffer.getNumSamples();

    for (int start = 0; start < numSamples; start += pieceLength)
    {
        const auto length = juce::jmin (pieceLength, numSamples - start);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), pieceChannels, start, length);

        for (int ch = 0; ch < pieceChannels; ++ch)
            dryBuffer.copyFrom (ch, 0, piece, ch, 0, length);

        processSamples (piece, model);
    }

    peak = 0.0f;

    for (int ch = 0; ch < numChannels; ++ch)
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, numSamples));

    outputPeak.store (peak);
}

void VelafonAudioProcessor::processSamples (juce::AudioBuffer<float>& buffer, int model)
{
    // Each model takes the fastest arithmetic that keeps its output within the bound of the
    // reference. The MS-20 at full drive amplifies last-digit errors past that bound: it keeps the
    // tanh fit evaluated in double precision, and separate multiplies and adds.
    switch (model)
    {
        case static_cast<int> (FilterModelType::ARP):   processSamplesWith<ARPFilter, FloatRationalTanh, true> (buffer, model);  break;
        case static_cast<int> (FilterModelType::Moog):  processSamplesWith<MoogFilter, FloatRationalTanh, true> (buffer, model); break;
        case static_cast<int> (FilterModelType::MS20):  processSamplesWith<MS20Filter, RationalTanh, false> (buffer, model);     break;
        default:                                        processSamplesWith<SEMFilter, FloatRationalTanh, true> (buffer, model);  break;
    }
}

#if DORVANE_FUSED_ARITHMETIC
namespace
{
    /** Runs the code it is given, and everything that code calls inline, compiled for fused
        multiply-add: every a * b + c becomes one instruction with one rounding, which shortens
        the chains of the filter models' feedback. Only this copy of that code is compiled so,
        and only processors that have the instructions run it. A compiler that will not inline
        across the change of target (Clang 14 does not) leaves the plain code to run here. */
    template <typename Code>
    [[gnu::target ("fma"), gnu::flatten]] void runFused (Code&& code)
    {
        code();
    }
} // namespace
#endif

bool VelafonAudioProcessor::canFuse() noexcept
{
   #if DORVANE_FUSED_ARITHMETIC
    // The detection normally runs as the module loads; running it again is cheap and makes the
    // answer right even when a host builds the processor from another module's constructor.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("fma");
   #else
    return false;
   #endif
}

template <typename Model, typename FastTanh, bool mayFuse>
void VelafonAudioProcessor::processSamplesWith (juce::AudioBuffer<float>& buffer, int model)
{
    if (arithmetic == Arithmetic::reference)
    {
        runSamples<Model, ExactTanh> (buffer, model);
        return;
    }

   #if DORVANE_FUSED_ARITHMETIC
    if constexpr (mayFuse)
    {
        if (arithmetic == Arithmetic::fused)
        {
            runFused ([&] { runSamples<Model, FastTanh> (buffer, model); });
            return;
        }
    }
   #endif

    runSamples<Model, FastTanh> (buffer, model);
}

template <typename Model, typename Tanh>
void VelafonAudioProcessor::runSamples (juce::AudioBuffer<float>& buffer, int model)
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) filterChannels.size());
    const auto numSamples = buffer.getNumSamples();

    if (numSamples == 0)
        return;

    // The model is read once per block, so a change is taken at its first sample.
    if (model != currentModel)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            filterChannels[(size_t) ch].modelFor (model).reset();

        modelFadeCounter = modelFadeLength;
        currentModel = model;
    }

    StereoFilterStage<Model, Tanh> stage (filterChannels, numChannels);
    const auto modRoutes = modMatrix.routes();

    // The block's switches and choices, which every sample's filter settings start from.
    FilterParams blockParams;
    blockParams.moogCompensate = blockParameters.moogCompensate->load() > 0.5f;
    blockParams.ms20ResMode = (int) blockParameters.ms20ResMode->load();
    blockParams.ms20Character = (int) blockParameters.ms20Character->load();
    blockParams.filterType = (int) blockParameters.filterType->load();

    // The MIDI sources only change between blocks, where the block's MIDI is read.
    const auto blockVelocity = velocity.load();
    const auto blockModWheel = modWheel.load();

    // Gains and exponentials are worked out again only when their inputs have changed.
    const auto unset = std::numeric_limits<float>::quiet_NaN();
    float inputGainDb = unset, inGain = 0.0f;
    float outputGainDb = unset, outGain = 0.0f;
    float driveDbUsed = unset, driveGain = 0.0f, driveNormalisation = 0.0f;
    float cutoffExponent = unset, cutoffFactor = 0.0f;

    auto refresh = [] (float& key, float value, auto&& compute)
    {
        if (! (value == key))
        {
            key = value;
            compute();
        }
    };

    for (int n = 0; n < numSamples; ++n)
    {
        const auto smoothedInputGain = inputGainSmoother.getNextValue();
        const auto smoothedOutputGain = outputGainSmoother.getNextValue();
        const auto smoothedMix = mixSmoother.getNextValue();
        const auto smoothedDrive = driveSmoother.getNextValue();
        const auto smoothedCutoff = cutoffSmoother.getNextValue();
        const auto smoothedResonance = resonanceSmoother.getNextValue();
        const auto env1Amount = env1AmountSmoother.getNextValue();

        refresh (inputGainDb, smoothedInputGain, [&] { inGain = juce::Decibels::decibelsToGain (inputGainDb); });
        refresh (outputGainDb, smoothedOutputGain, [&] { outGain = juce::Decibels::decibelsToGain (outputGainDb); });

        // The input-gained sample of each channel, feeding both the follower and the filter stage.
        // A non-finite value counts as silence, so it can neither latch the follower nor poison
        // the filter state.
        float gained[2] {};
        float inputLevel = 0.0f;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            gained[ch] = finiteOrZero (inGain * finiteOrZero (buffer.getSample (ch, n)));
            inputLevel = juce::jmax (inputLevel, std::abs (gained[ch]));
        }

        // Envelope follower and the input gate that drives both envelopes.

        const auto followerCoefficient = inputLevel > followerLevel ? followerRise : followerFall;
        followerLevel = (inputLevel - followerLevel) * followerCoefficient + followerLevel;

        const auto open = followerLevel > gateThreshold;

        if (open != gateOpen)
        {
            gateOpen = open;
            env1.setGate (open);
            env2.setGate (open);
        }

        ModSourceValues sources;
        sources.env1 = env1.getNextSample();
        sources.env2 = env2.getNextSample();
        sources.lfo1 = lfo1.getNextSample();
        sources.lfo2 = lfo2.getNextSample();
        sources.follower = followerLevel;
        sources.velocity = blockVelocity;
        sources.modWheel = blockModWheel;

        const auto sums = modRoutes.apply (sources);

        refresh (cutoffExponent, sources.env1 * env1Amount * cutoffOctavesPerUnit + sums.cutoff * cutoffOctavesPerUnit,
                 [&] { cutoffFactor = std::exp2 (cutoffExponent); });

        const auto cutoffHz = juce::jlimit (20.0f, 20000.0f, smoothedCutoff * cutoffFactor);
        const auto resonance = juce::jlimit (0.0f, 1.0f, smoothedResonance + sums.resonance);
        const auto driveDb = juce::jlimit (0.0f, 24.0f, sums.drive * driveDbPerUnit + smoothedDrive);
        const auto mixPercent = juce::jlimit (0.0f, 100.0f, sums.mix * mixPercentPerUnit + smoothedMix);
        const auto semMorph = juce::jlimit (0.0f, 1.0f, semModeMorphSmoother.getNextValue() + sums.semMode);
        const auto semBpLevel = semBpLevelSmoother.getNextValue();
        const auto ms20HpHz = juce::jlimit (20.0f, 20000.0f, sums.ms20Hp * ms20HzPerUnit + ms20HpCutoffSmoother.getNextValue());
        const auto ms20LpHz = juce::jlimit (20.0f, 20000.0f, sums.ms20Lp * ms20HzPerUnit + ms20LpCutoffSmoother.getNextValue());
        const auto arpColor = arpColorSmoother.getNextValue();
        const auto wet = mixPercent / 100.0f;

        refresh (driveDbUsed, driveDb, [&]
        {
            driveGain = std::pow (10.0f, 0.05f * driveDbUsed);
            driveNormalisation = 1.0f / std::sqrt (0.5f * driveGain + 0.5f);
        });

        auto params = blockParams;
        params.arpColor = arpColor;
        params.ms20HpHz = ms20HpHz;
        params.ms20LpHz = ms20LpHz;
        params.semMorph = semMorph;
        params.semBpLevel = semBpLevel;
        params.driveNorm = driveDb / 24.0f;

        stage.tune (cutoffHz, resonance, params);

        int nonFinite = 0;
        const auto wetOut = stage.process ({ gained[0], gained[1] }, driveGain, driveNormalisation, modelFadeCounter, nonFinite);
        const float outs[2] { wetOut.left(), wetOut.right() };

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto out = outs[ch];

            if ((nonFinite & (1 << ch)) != 0 || ! std::isfinite (out))
            {
                stage.recover (ch, [model] (FilterChannel& channel) { recoverChannel (channel, model); });
                out = 0.0f;
            }

            out = juce::jlimit (-outputLimit, outputLimit, out);

            buffer.setSample (ch, n, (dryBuffer.getSample (ch, n) * (1.0f - wet) + out * wet) * outGain);
        }

        if (modelFadeCounter > 0)
            --modelFadeCounter;
    }

    stage.store();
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
    return new VelafonAudioProcessorEditor (*this);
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
    // Validators and hosts that list programs expect the single program to have a name.
    return "Default";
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
    const auto state = ParameterState::readChunk (data, sizeInBytes);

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
