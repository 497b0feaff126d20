/*
 * Names every automatable setting by its ID string. ParameterLayout turns each into a
 * juce::ParameterID with one shared version number, so changing a string changes the ID the host
 * sees. The constants cover the main gains, the filter core, per-model controls, two envelopes,
 * two LFOs and four modulation slots, with the repeated groups differing only in their number
 * prefix.
 */
#pragma once

/** The parameter IDs, in host order. Each constant is named exactly as the ID it holds.
    "uiScale" has no constant: its few users write it out.
*/
namespace ParamIDs
{
    inline constexpr const char* inputGain      = "inputGain";
    inline constexpr const char* outputGain     = "outputGain";
    inline constexpr const char* mix            = "mix";
    inline constexpr const char* bypass         = "bypass";
    // filterType's choice order is LP, BP, HP, matching the filter steps, which return their
    // high-pass output for filterType 2.
    inline constexpr const char* filterModel    = "filterModel";
    inline constexpr const char* filterType     = "filterType";
    inline constexpr const char* cutoff         = "cutoff";
    inline constexpr const char* resonance      = "resonance";
    inline constexpr const char* keyTrack       = "keyTrack";
    inline constexpr const char* drive          = "drive";
    // arpColor ranges from -1 to 1, and moogCompensate is a switch that selects MoogFilter's
    // compensated low-pass output.
    inline constexpr const char* arpColor       = "arpColor";
    inline constexpr const char* moogCompensate = "moogCompensate";
    inline constexpr const char* ms20HpCutoff   = "ms20HpCutoff";
    inline constexpr const char* ms20LpCutoff   = "ms20LpCutoff";
    // Res Mode 0 is Shared and 1 is Split, and Character 0 is Early and 1 is Later; MS20Filter's
    // step and coefficients test these same values.
    inline constexpr const char* ms20ResMode    = "ms20ResMode";
    inline constexpr const char* ms20Character  = "ms20Character";
    inline constexpr const char* semModeMorph   = "semModeMorph";
    inline constexpr const char* semBpLevel     = "semBpLevel";
    // The envelope and LFO groups are registered through shared helpers in ParameterLayout, which
    // build each display name from the group's title rather than from these IDs.
    inline constexpr const char* env1Attack     = "env1Attack";
    inline constexpr const char* env1Decay      = "env1Decay";
    inline constexpr const char* env1Sustain    = "env1Sustain";
    inline constexpr const char* env1Release    = "env1Release";
    inline constexpr const char* env1Amount     = "env1Amount";
    inline constexpr const char* env2Attack     = "env2Attack";
    inline constexpr const char* env2Decay      = "env2Decay";
    inline constexpr const char* env2Sustain    = "env2Sustain";
    inline constexpr const char* env2Release    = "env2Release";
    inline constexpr const char* env2Amount     = "env2Amount";
    inline constexpr const char* lfo1Rate       = "lfo1Rate";
    inline constexpr const char* lfo1Sync       = "lfo1Sync";
    inline constexpr const char* lfo1SyncDiv    = "lfo1SyncDiv";
    inline constexpr const char* lfo1Shape      = "lfo1Shape";
    inline constexpr const char* lfo1Depth      = "lfo1Depth";
    inline constexpr const char* lfo1Phase      = "lfo1Phase";
    inline constexpr const char* lfo2Rate       = "lfo2Rate";
    inline constexpr const char* lfo2Sync       = "lfo2Sync";
    inline constexpr const char* lfo2SyncDiv    = "lfo2SyncDiv";
    inline constexpr const char* lfo2Shape      = "lfo2Shape";
    inline constexpr const char* lfo2Depth      = "lfo2Depth";
    inline constexpr const char* lfo2Phase      = "lfo2Phase";
    // Each slot's four IDs become a source choice, a destination choice, an amount from -1 to 1
    // and an enabled switch, matching the fields ModMatrix::setSlot takes.
    inline constexpr const char* mod1Source     = "mod1Source";
    inline constexpr const char* mod1Dest       = "mod1Dest";
    inline constexpr const char* mod1Amount     = "mod1Amount";
    inline constexpr const char* mod1Enabled    = "mod1Enabled";
    inline constexpr const char* mod2Source     = "mod2Source";
    inline constexpr const char* mod2Dest       = "mod2Dest";
    inline constexpr const char* mod2Amount     = "mod2Amount";
    inline constexpr const char* mod2Enabled    = "mod2Enabled";
    inline constexpr const char* mod3Source     = "mod3Source";
    inline constexpr const char* mod3Dest       = "mod3Dest";
    inline constexpr const char* mod3Amount     = "mod3Amount";
    inline constexpr const char* mod3Enabled    = "mod3Enabled";
    inline constexpr const char* mod4Source     = "mod4Source";
    inline constexpr const char* mod4Dest       = "mod4Dest";
    inline constexpr const char* mod4Amount     = "mod4Amount";
    inline constexpr const char* mod4Enabled    = "mod4Enabled";
} // namespace ParamIDs
