/*
 * Names the item indices of the choice parameters, so that code compares a parameter's value
 * against a named code rather than a bare number.
 */
#pragma once

/** The codes of the choice parameters: each value is the item index of its parameter. */

enum class FilterModelType : int
{
    ARP = 0,
    Moog,
    MS20,
    SEM
};

enum class FilterType : int
{
    LP = 0,
    BP,
    HP
};

enum class MS20ResMode : int
{
    Shared = 0,
    Split
};

enum class MS20Character : int
{
    Early = 0,
    Later
};

enum class LFOShape : int
{
    Sine = 0,
    Triangle,
    Saw,
    Square,
    SampleAndHold,
    SmoothRandom
};

/* These are ordered as syncDivisionTable. For example, D1_16T is entry 2, 1/24 of a whole note,
   between D1_32 and D1_16. */
enum class SyncDivision : int
{
    D1_64 = 0,
    D1_32,
    D1_16T,
    D1_16,
    D1_8T,
    D1_8,
    D1_4T,
    D1_4,
    D1_2,
    D1_1,
    D2_1,
    D4_1
};

enum class ModSource : int
{
    None = 0,
    LFO1,
    LFO2,
    ENV1,
    ENV2,
    Follower,
    Velocity,
    ModWheel
};

enum class ModDestination : int
{
    None = 0,
    Cutoff,
    Resonance,
    Drive,
    Mix,
    SEMMode,
    MS20HP,
    MS20LP
};
