#pragma once

struct FilterParams;

/** The interface the processor calls every filter model through, so that the selected model can
    change without allocation. Models are called on the audio thread at the oversampled rate.
*/
class FilterModelBase
{
public:
    virtual ~FilterModelBase() = default;

    /** Stores the rate that process() will run at and clears the state; the block size is unused. */
    virtual void prepare (double sampleRate, int maxBlockSize) = 0;

    /** Clears the filter state and keeps the sample rate. */
    virtual void reset() = 0;

    /** Filters one sample. The model limits the cutoff itself, so any cutoffHz is accepted. */
    virtual float process (float input, float cutoffHz, float resonance, const FilterParams& params) = 0;
};
