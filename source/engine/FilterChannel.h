#pragma once

#include "engine/ARPFilter.h"
#include "engine/DecimationSection.h"
#include "engine/MS20Filter.h"
#include "engine/MoogFilter.h"
#include "engine/SEMFilter.h"

/** The filter-stage state of one audio channel. It holds every model at once, so switching models
    allocates nothing and each model keeps its state while another one is selected.
*/
struct FilterChannel
{
    /** The model for a FilterModelType index: 0 ARP, 1 Moog, 2 MS-20, anything else SEM. */
    FilterModelBase& modelFor (int index);

    SEMFilter semFilter;
    ARPFilter arpFilter;
    MoogFilter moogFilter;
    MS20Filter ms20Filter;

    float lastOut = 0.0f;   // last model output, where a crossfade after a model change starts
    float dcX1 = 0.0f;      // DC blocker's previous input
    float dcY1 = 0.0f;      // DC blocker's previous output
    float prevIn = 0.0f;    // previous input sample, for the 2x interpolation

    DecimationSection decimationFilter1;
    DecimationSection decimationFilter2;
};
