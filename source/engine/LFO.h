#pragma once

#include <juce_core/juce_core.h>

/** Length of each sync division in whole notes, in the order of the SyncDivision codes. */
inline constexpr double syncDivisionTable[12] = {
    1.0 / 64.0, 1.0 / 32.0, 1.0 / 24.0, 1.0 / 16.0, 1.0 / 12.0, 1.0 / 8.0,
    1.0 / 6.0,  1.0 / 4.0,  1.0 / 2.0,  1.0,        2.0,        4.0
};

/** Low-frequency oscillator with six shapes (LFOShape codes), free-running in Hz or
    synchronised to the host tempo by a note division.

    The random shapes draw a new value each time the unshifted phase wraps, from the LFO's own
    generator, seeded from the clock when the LFO is constructed (so when the processor is built,
    never on the audio thread). Allocates nothing and takes no lock.
*/
struct LFO
{
    double sampleRate = 44100.0;
    double bpm = 120.0;
    float phase = 0.0f;
    float phaseIncrement = 0.0f;
    float depth = 0.0f;
    int shape = 0;
    float phaseOffset = 0.0f;
    float previousRandom = 0.0f;
    float currentRandom = 0.0f;

    /** Draws the random values. It is owned by the instance rather than by the calling thread: a
        thread_local inside a plug-in module that a host loads with dlopen is allocated with malloc,
        under the loader's lock, on each thread's first use, and a host's audio threads come and go.
    */
    juce::Random random;

    /** Stores the rate and restarts the phase; settings and random values stay. */
    void prepare (double newSampleRate);

    /** Tempo in BPM, limited to at least 20 (a tempo that is not a number also gives 20). */
    void setBpm (double newBpm);

    /** Call after prepare and setBpm: the rate is computed from both. */
    void setParameters (float rateHz, bool sync, int divisionIndex, int shapeIndex,
                        float newDepth, float phaseDegrees);

    /** Returns the present value times the depth, then advances the phase by one sample. */
    float getNextSample();

    /** Rate of a division at the present tempo, at most 1000 Hz; the index is limited to 0..11. */
    float getSyncedRateHz (int divisionIndex) const;

    /** Value of a shape at position p in 0..1, using the held random values; 0 for unknown shapes. */
    float getShapeValue (float p, int shapeIndex) const;

    void reset();
};
