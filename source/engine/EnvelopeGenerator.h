#pragma once

/** The stage of an EnvelopeGenerator; the envelope stores it as an int. */
enum class EnvelopeStage : int
{
    Idle = 0,
    Attack,
    Decay,
    Sustain,
    Release
};

/** Exponential attack-decay-sustain-release envelope, advanced once per host sample.

    Each stage steps towards a target with a one-pole factor; the attack aims at 1.2 and the
    release at -0.01 so that both reach their end thresholds in a finite number of samples.
    Allocates nothing and takes no lock.
*/
struct EnvelopeGenerator
{
    int stage = (int) EnvelopeStage::Idle;
    double sampleRate = 44100.0;
    float attackCoef = 0.0f;
    float decayCoef = 0.0f;
    float sustainLevel = 0.7f;
    float releaseCoef = 0.0f;
    float level = 0.0f;

    /** Stores the rate and returns to Idle at level 0. */
    void prepare (double newSampleRate);

    /** Times in ms; the sustain level is taken as given, without limiting. Call after prepare. */
    void setParameters (float attackMs, float decayMs, float sustain, float releaseMs);

    /** Opening restarts the attack from the present level; closing releases unless Idle. */
    void setGate (bool on);

    /** Advances one sample and returns the new level. */
    float getNextSample();

    /** Per-sample step factor that covers 1 - e^-2.2 of the distance to the target in ms. */
    float computeCoefficient (float ms) const;

    /** Back to Idle at level 0; rate, coefficients and sustain stay. */
    void reset();
};
