/*
 * Resolves each audio-thread setting's ID to the parameter tree's raw value pointer once, at
 * construction. It groups the pointers as plain values, the filter models' switches, two
 * envelopes, two LFOs and four modulation slots. The struct holds pointers, not values, so each
 * block reads the present setting through them with an atomic load. The tree keeps ownership of
 * every value pointed to.
 */
#pragma once

#include "engine/ParamIDs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The values of every setting the processor reads on the audio thread, found by ID once:
    looking fifty IDs up in the parameter tree at every block costs more than the block's
    modulation sums.
*/
struct BlockParameters
{
    using Value = const std::atomic<float>*;

    struct Envelope { Value attack, decay, sustain, release; };
    struct Lfo { Value rate, sync, syncDivision, shape, depth, phase; };
    struct ModSlot { Value source, destination, amount, enabled; };

    explicit BlockParameters (juce::AudioProcessorValueTreeState& apvts)
    {
        // getRawParameterValue returns null for an ID the tree does not know, and that null is
        // stored as found.
        auto find = [&apvts] (const char* id) -> Value { return apvts.getRawParameterValue (id); };

        inputGain = find (ParamIDs::inputGain);
        outputGain = find (ParamIDs::outputGain);
        mix = find (ParamIDs::mix);
        drive = find (ParamIDs::drive);
        cutoff = find (ParamIDs::cutoff);
        resonance = find (ParamIDs::resonance);
        arpColor = find (ParamIDs::arpColor);
        ms20HpCutoff = find (ParamIDs::ms20HpCutoff);
        ms20LpCutoff = find (ParamIDs::ms20LpCutoff);
        semModeMorph = find (ParamIDs::semModeMorph);
        semBpLevel = find (ParamIDs::semBpLevel);
        env1Amount = find (ParamIDs::env1Amount);
        filterModel = find (ParamIDs::filterModel);
        bypass = find (ParamIDs::bypass);

        moogCompensate = find (ParamIDs::moogCompensate);
        ms20ResMode = find (ParamIDs::ms20ResMode);
        ms20Character = find (ParamIDs::ms20Character);
        filterType = find (ParamIDs::filterType);

        // Each braced row follows the member order of Envelope: attack, decay, sustain, release.
        envelopes[0] = { find (ParamIDs::env1Attack), find (ParamIDs::env1Decay),
                         find (ParamIDs::env1Sustain), find (ParamIDs::env1Release) };
        envelopes[1] = { find (ParamIDs::env2Attack), find (ParamIDs::env2Decay),
                         find (ParamIDs::env2Sustain), find (ParamIDs::env2Release) };

        // Each row follows Lfo's member order, which is also the argument order of
        // LFO::setParameters: rate, sync, division, shape, depth, phase.
        lfos[0] = { find (ParamIDs::lfo1Rate), find (ParamIDs::lfo1Sync), find (ParamIDs::lfo1SyncDiv),
                    find (ParamIDs::lfo1Shape), find (ParamIDs::lfo1Depth), find (ParamIDs::lfo1Phase) };
        lfos[1] = { find (ParamIDs::lfo2Rate), find (ParamIDs::lfo2Sync), find (ParamIDs::lfo2SyncDiv),
                    find (ParamIDs::lfo2Shape), find (ParamIDs::lfo2Depth), find (ParamIDs::lfo2Phase) };

        // Slot i takes the IDs numbered i + 1, in ModSlot's order: source, destination, amount,
        // enabled.
        modSlots[0] = { find (ParamIDs::mod1Source), find (ParamIDs::mod1Dest), find (ParamIDs::mod1Amount), find (ParamIDs::mod1Enabled) };
        modSlots[1] = { find (ParamIDs::mod2Source), find (ParamIDs::mod2Dest), find (ParamIDs::mod2Amount), find (ParamIDs::mod2Enabled) };
        modSlots[2] = { find (ParamIDs::mod3Source), find (ParamIDs::mod3Dest), find (ParamIDs::mod3Amount), find (ParamIDs::mod3Enabled) };
        modSlots[3] = { find (ParamIDs::mod4Source), find (ParamIDs::mod4Dest), find (ParamIDs::mod4Amount), find (ParamIDs::mod4Enabled) };
    }

    // Choice and boolean parameters also arrive here as floats holding their item index, which the
    // ChoiceCodes enums name.
    Value inputGain, outputGain, mix, drive, cutoff, resonance, arpColor, ms20HpCutoff, ms20LpCutoff,
          semModeMorph, semBpLevel, env1Amount, filterModel, bypass;

    // The filter models' switches and choices.
    Value moogCompensate, ms20ResMode, ms20Character, filterType;

    // Every entry of these arrays is assigned in the constructor, so none is read uninitialised.
    std::array<Envelope, 2> envelopes;
    std::array<Lfo, 2> lfos;
    std::array<ModSlot, 4> modSlots;
};
