#pragma once

#include "engine/FilterModelBase.h"

/** A saturating two-integrator state-variable filter whose output morphs from low-pass through
    notch to high-pass, with a band-pass share added on top.
*/
class SEMFilter final : public FilterModelBase
{
public:
    void prepare (double newSampleRate, int maxBlockSize) override;
    void reset() override;
    float process (float input, float cutoffHz, float resonance, const FilterParams& params) override;

    double sampleRate = 44100.0;
    float s1 = 0.0f;    // band-pass integrator
    float s2 = 0.0f;    // low-pass integrator
};
