#pragma once

#include "engine/FilterModelBase.h"

/** Two cascaded saturating two-pole stages, with a colour tilt on the low-pass output. */
class ARPFilter final : public FilterModelBase
{
public:
    void prepare (double newSampleRate, int maxBlockSize) override;
    void reset() override;
    float process (float input, float cutoffHz, float resonance, const FilterParams& params) override;

    double sampleRate = 44100.0;
    float s1 = 0.0f, s2 = 0.0f;     // first two-pole stage
    float s3 = 0.0f, s4 = 0.0f;     // second two-pole stage, run by the low-pass response only
    float tilt = 0.0f;              // low-passed copy of s4 that the colour tilts against
};
