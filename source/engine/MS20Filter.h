#pragma once

#include "engine/FilterModelBase.h"

/** A saturating high-pass stage followed by a saturating low-pass stage, each with its own cutoff
    taken from FilterParams; the cutoffHz argument is not used.
*/
class MS20Filter final : public FilterModelBase
{
public:
    void prepare (double newSampleRate, int maxBlockSize) override;
    void reset() override;
    float process (float input, float cutoffHz, float resonance, const FilterParams& params) override;

    double sampleRate = 44100.0;
    float hp = 0.0f;    // high-pass integrator: the part of the signal the stage removes
    float lp = 0.0f;    // low-pass integrator: the stage's output
};
