#pragma once

#include <juce_graphics/juce_graphics.h>

/** The approximate magnitude curve that the filter panel shows: one fixed formula per model at a
    44.1 kHz reference rate. It runs none of the engine's filter code and ignores the response type,
    so it stays cheap enough to recompute on every paint.
*/
struct FilterResponse
{
    int model = 0;              // 0 ARP, 1 MOOG, 2 MS-20, any other value SEM
    float cutoff = 1000.0f;     // Hz; the MS-20 takes its own two cutoffs instead
    float resonance = 0.0f;     // 0..1
    float hpCutoff = 200.0f;    // Hz, MS-20 only
    float lpCutoff = 8000.0f;   // Hz, MS-20 only
    float morph = 0.0f;         // 0..1, SEM only

    static constexpr float minFrequency = 20.0f;
    static constexpr float maxFrequency = 20000.0f;

    /** Linear magnitude at a frequency in Hz. */
    float magnitudeAt (float frequency) const;

    /** Magnitude in dB, floored at -80 dB. */
    float decibelsAt (float frequency) const;

    /** The open curve over an area: one point per whole pixel column, 20 Hz at the left edge on a
        three-decade log axis, +30 dB at the top and -30 dB at the bottom (clamped to the edges).
        Empty when the area has no whole column.
    */
    juce::Path curveIn (juce::Rectangle<float> area) const;

    /** Vertical position of a level as a proportion of the height from the top, 0 dB in the middle. */
    static float proportionOfDecibels (float decibels);

    /** Horizontal position of a frequency (clamped to the axis) within an area. */
    static float xOfFrequency (float frequency, juce::Rectangle<float> area);
};
