/*
 * Builds the parameter list the host sees. Small helpers wrap JUCE float, choice and switch
 * parameters with a shared ID version, group helpers add the repeated envelope and LFO rows, and
 * createParameterLayout calls them in the order the parameters are to appear. That call order is
 * the host order, and each choice's item order fixes the index the item is read back as.
 */
#include "engine/ParameterLayout.h"

#include "engine/ParamIDs.h"
#include "engine/SwitchParameter.h"

namespace
{
    using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    // Every ID carries this same version number.
    constexpr int parameterVersion = 1;

    juce::ParameterID idOf (const char* id)
    {
        return { id, parameterVersion };
    }

    // A skew below 1 gives more of the control's travel to the low end of the range, and interval
    // is the step the value snaps to.
    void addFloat (Parameters& params, const char* id, const juce::String& name,
                   float start, float end, float interval, float skew, float defaultValue,
                   const juce::String& label = {})
    {
        params.push_back (std::make_unique<juce::AudioParameterFloat> (
            idOf (id), name, juce::NormalisableRange<float> (start, end, interval, skew), defaultValue,
            juce::AudioParameterFloatAttributes().withLabel (label)));
    }

    void addChoice (Parameters& params, const char* id, const juce::String& name,
                    const juce::StringArray& items, int defaultIndex)
    {
        params.push_back (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, items, defaultIndex));
    }

    void addBool (Parameters& params, const char* id, const juce::String& name, bool defaultValue)
    {
        params.push_back (std::make_unique<SwitchParameter> (idOf (id), name, defaultValue));
    }

    // Rows shared by the two envelopes: prefix "env1" gives "env1Attack" and "ENV1 Attack".
    void addEnvelope (Parameters& params, const char* attack, const char* decay, const char* sustain,
                      const char* release, const char* amount, const juce::String& title)
    {
        // Times run from 1 to 5000 ms, and release to 10000 ms, with skew 0.4 so short times get
        // most of the travel; Amount is bipolar with a default of 0.
        addFloat (params, attack,  title + " Attack",  1.0f, 5000.0f,  0.1f,   0.4f, 10.0f,  "ms");
        addFloat (params, decay,   title + " Decay",   1.0f, 5000.0f,  0.1f,   0.4f, 100.0f, "ms");
        addFloat (params, sustain, title + " Sustain", 0.0f, 1.0f,     0.001f, 1.0f, 0.7f);
        addFloat (params, release, title + " Release", 1.0f, 10000.0f, 0.1f,   0.4f, 200.0f, "ms");
        addFloat (params, amount,  title + " Amount",  -1.0f, 1.0f,    0.001f, 1.0f, 0.0f);
    }

    void addLfo (Parameters& params, const char* rate, const char* sync, const char* syncDiv,
                 const char* shape, const char* depth, const char* phase, const juce::String& title)
    {
        // Default index 7 selects "1/4", and the shape default 0 is "Sine".
        static const juce::StringArray divisions { "1/64", "1/32", "1/16T", "1/16", "1/8T", "1/8",
                                                   "1/4T", "1/4", "1/2", "1/1", "2/1", "4/1" };
        static const juce::StringArray shapes { "Sine", "Triangle", "Saw", "Square", "S&H", "Smooth Random" };

        addFloat  (params, rate,    title + " Rate", 0.01f, 20.0f, 0.001f, 0.35f, 1.0f, "Hz");
        addBool   (params, sync,    title + " Sync", false);
        addChoice (params, syncDiv, title + " Sync Div", divisions, 7);
        addChoice (params, shape,   title + " Shape", shapes, 0);
        addFloat  (params, depth,   title + " Depth", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
        // Phase covers a full 0 to 360 range in 0.1 steps.
        addFloat  (params, phase,   title + " Phase", 0.0f, 360.0f, 0.1f, 1.0f, 0.0f,
                   juce::String (juce::CharPointer_UTF8 ("\xc2\xb0")));
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParamIDs;

    Parameters params;

    // Both gains span ±24 dB around a 0 dB default, and mix defaults to the top of its 0 to 100 %
    // range.
    addFloat  (params, inputGain,  "Input Gain",  -24.0f, 24.0f, 0.1f, 1.0f, 0.0f,   "dB");
    addFloat  (params, outputGain, "Output Gain", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f,   "dB");
    addFloat  (params, mix,        "Mix",         0.0f,   100.0f, 0.1f, 1.0f, 100.0f, "%");
    // Default index 1 selects "100%".
    addChoice (params, "uiScale",  "UI Scale", { "80%", "100%", "125%", "150%" }, 1);
    addBool   (params, bypass,     "Bypass", false);

    // The item order fixes the indices read back: model runs from 0 ARP to 3 SEM, and type is 0
    // LP, 1 BP, 2 HP, which the filter steps test.
    addChoice (params, filterModel, "Filter Model", { "ARP", "MOOG", "MS-20", "SEM" }, 0);
    addChoice (params, filterType,  "Filter Type",  { "LP", "BP", "HP" }, 0);
    // Cutoffs span 20 Hz to 20 kHz with skew 0.25, so the low frequencies get most of the knob;
    // the filters still clamp below 20 Hz and above 0.49 of the sample rate.
    addFloat  (params, cutoff,      "Cutoff",    20.0f, 20000.0f, 0.1f,   0.25f, 1000.0f, "Hz");
    addFloat  (params, resonance,   "Resonance", 0.0f,  1.0f,     0.001f, 1.0f,  0.0f);
    addFloat  (params, keyTrack,    "Key Track", 0.0f,  100.0f,   0.1f,   1.0f,  0.0f, "%");
    addFloat  (params, drive,       "Drive",     0.0f,  24.0f,    0.1f,   1.0f,  0.0f, "dB");
    addFloat  (params, arpColor,    "ARP Color", -1.0f, 1.0f,     0.01f,  1.0f,  0.0f);
    addBool   (params, moogCompensate, "Moog Compensate", false);

    // The two MS-20 stage cutoffs default to 200 Hz for high-pass and 8000 Hz for low-pass,
    // leaving a band between them.
    addFloat  (params, ms20HpCutoff,  "MS-20 HP Cutoff", 20.0f, 20000.0f, 0.1f, 0.25f, 200.0f,  "Hz");
    addFloat  (params, ms20LpCutoff,  "MS-20 LP Cutoff", 20.0f, 20000.0f, 0.1f, 0.25f, 8000.0f, "Hz");
    addChoice (params, ms20ResMode,   "MS-20 Res Mode",  { "Shared", "Split" }, 0);
    addChoice (params, ms20Character, "MS-20 Character", { "Early", "Later" }, 0);
    addFloat  (params, semModeMorph,  "SEM Mode Morph",  0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat  (params, semBpLevel,    "SEM BP Level",    0.0f, 1.0f, 0.001f, 1.0f, 0.0f);

    addEnvelope (params, env1Attack, env1Decay, env1Sustain, env1Release, env1Amount, "ENV1");
    addEnvelope (params, env2Attack, env2Decay, env2Sustain, env2Release, env2Amount, "ENV2");

    addLfo (params, lfo1Rate, lfo1Sync, lfo1SyncDiv, lfo1Shape, lfo1Depth, lfo1Phase, "LFO1");
    addLfo (params, lfo2Rate, lfo2Sync, lfo2SyncDiv, lfo2Shape, lfo2Depth, lfo2Phase, "LFO2");

    // Both lists keep None at index 0 and then follow the order of ModMatrix's entry tables, so an
    // item's index is the code that ModSourceValues::get and ModDestinationSums::get accept.
    const juce::StringArray sourceItems { "None", "LFO1", "LFO2", "ENV1", "ENV2",
                                          "Follower", "Velocity", "ModWheel" };
    const juce::StringArray destinationItems { "None", "Cutoff", "Resonance", "Drive", "Mix",
                                               "SEM Mode", "MS-20 HP", "MS-20 LP" };

    // Registers one slot's four parameters under the names "Mod n Source", "Mod n Dest" and so on;
    // every slot starts disabled, with source and destination None and amount 0.
    auto addModSlotParameters = [&params, &sourceItems, &destinationItems] (int n, const char* sourceId,
                                                                            const char* destId,
                                                                            const char* amountId,
                                                                            const char* enabledId)
    {
        const auto prefix = "Mod " + juce::String (n);

        addChoice (params, sourceId, prefix + " Source", sourceItems, 0);
        addChoice (params, destId,   prefix + " Dest",   destinationItems, 0);
        addFloat  (params, amountId, prefix + " Amount", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        addBool   (params, enabledId, prefix + " Enabled", false);
    };

    addModSlotParameters (1, mod1Source, mod1Dest, mod1Amount, mod1Enabled);
    addModSlotParameters (2, mod2Source, mod2Dest, mod2Amount, mod2Enabled);
    addModSlotParameters (3, mod3Source, mod3Dest, mod3Amount, mod3Enabled);
    addModSlotParameters (4, mod4Source, mod4Dest, mod4Amount, mod4Enabled);

    // The layout takes over the unique_ptrs from the vector and keeps the order in which they were
    // added.
    return { params.begin(), params.end() };
}
