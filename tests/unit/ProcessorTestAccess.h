/*
 * Gives the unit tests reach into the processor's private engine state: its parameter smoothers,
 * the model-fade counter, the current model, the velocity and mod-wheel values, both LFOs, and the
 * choice of arithmetic for the signal path. Every accessor takes the processor by reference and
 * returns what it finds there, so results point into that processor and are valid only while it
 * lives.
 */
#pragma once

#include "engine/VelafonAudioProcessor.h"

#include <vector>

/** Lets the unit tests look at the processor's private engine state. */
struct ProcessorTestAccess
{
    static std::vector<juce::SmoothedValue<float>*> smoothers (VelafonAudioProcessor& p)
    {
        /* Twelve pointers into the processor itself, so a test can inspect or step each smoother
           directly. */
        return { &p.inputGainSmoother, &p.outputGainSmoother, &p.mixSmoother, &p.driveSmoother,
                 &p.cutoffSmoother, &p.resonanceSmoother, &p.arpColorSmoother, &p.ms20HpCutoffSmoother,
                 &p.ms20LpCutoffSmoother, &p.semModeMorphSmoother, &p.semBpLevelSmoother,
                 &p.env1AmountSmoother };
    }

    static int modelFadeCounter (const VelafonAudioProcessor& p) { return p.modelFadeCounter; }
    static int currentModel (const VelafonAudioProcessor& p)     { return p.currentModel; }
    /* Velocity and mod wheel are atomics, so these read them with load() rather than copying them. */
    static float velocity (const VelafonAudioProcessor& p)       { return p.velocity.load(); }
    static float modWheel (const VelafonAudioProcessor& p)       { return p.modWheel.load(); }
    static LFO& lfo1 (VelafonAudioProcessor& p)                  { return p.lfo1; }
    static LFO& lfo2 (VelafonAudioProcessor& p)                  { return p.lfo2; }

    /** Makes the processor run its signal path on the given arithmetic. */
    static void useArithmetic (VelafonAudioProcessor& p, VelafonAudioProcessor::Arithmetic a) { p.arithmetic = a; }
};
