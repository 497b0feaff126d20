#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A number in 0..1 from a seed: bits 16 to 47 of a drand48 step, so the random preview shapes
    look the same on every run. */
float previewHash (juce::int32 seed);

/** One cycle of an LFO shape at x cycles (wrapped into 0..1), as the preview draws it: 0 Sine,
    1 Triangle, 2 Saw, 3 Square, 4 S&H, 5 Smooth Random; any other shape is flat. */
float previewShapeValue (int shape, float x);

/** What an LFO panel shows in its preview box: one cycle of the shape, scaled by the depth and
    shifted by the phase offset, with a playhead running through it.
*/
class LFOWaveformPreview
{
public:
    /** depth is 0..1 and phaseOffset in cycles; both must be finite. */
    LFOWaveformPreview (juce::Rectangle<float> box, int shape, float depth, float phaseOffset);

    /** The pixel row of the centre line. */
    int getCentreLineRow() const noexcept;

    /** The curve, one point per pixel column, so its last point (a full cycle) repeats the first. */
    juce::Path createCurve() const;

    /** Where the playhead's dot sits at a phase in cycles (0..1). */
    juce::Point<float> getPlayheadPoint (float playheadPhase) const;

    void draw (juce::Graphics& g, float playheadPhase) const;

    /** The playhead's phase after the time between two readings of the 32-bit millisecond
        counter; the unsigned difference stays right when the counter wraps between them. */
    static float advancePlayhead (float phase, float rateHz, juce::uint32 previousMs, juce::uint32 nowMs) noexcept;

private:
    float valueAt (float cycles) const;

    juce::Rectangle<float> box;
    int shape;
    float phaseOffset;
    float left, top, innerWidth, innerHeight, centreY, amplitude;
};
