#pragma once

#include "engine/FilterModelBase.h"

/** Four saturating one-pole stages in a ladder, with resonance fed back from the average of the
    last two outputs.
*/
class MoogFilter final : public FilterModelBase
{
public:
    void prepare (double newSampleRate, int maxBlockSize) override;
    void reset() override;
    float process (float input, float cutoffHz, float resonance, const FilterParams& params) override;

    double sampleRate = 44100.0;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;   // outputs of the four stages
    float y = 0.0f;                                     // last sample's s4
    float yPrev = 0.0f;                                 // the s4 before that
};
