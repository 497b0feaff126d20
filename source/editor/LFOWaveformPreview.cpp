/*
 * Computes and draws the LFO waveform previews. A seeded hash gives repeatable random steps, and
 * previewShapeValue maps a phase in cycles to a value in -1..1 for each shape. LFOWaveformPreview
 * turns those values into a curve and a playhead inside an inset box. The constructor fixes the
 * geometry once, and createCurve, getPlayheadPoint and draw all read it. advancePlayhead is a pure
 * helper whose returned phase the caller must keep and pass back.
 */
#include "editor/LFOWaveformPreview.h"

#include "editor/PanelStyle.h"

#include <cmath>

namespace
{
    constexpr float twoPi = 6.2831855f;
    // S&H and Smooth Random hold eight values per cycle.
    constexpr int randomStepsPerCycle = 8;

    // Keeps a hash of exactly 1.0 (a rounding of values near 2^32) off +1.
    constexpr float largestStepHash = 0.9999999f;

    float randomStepValue (int step)
    {
        // Maps the hash from 0..1 onto -1 up to just under +1.
        return 2.0f * juce::jmin (previewHash (1013 * step + 9), largestStepHash) - 1.0f;
    }
} // namespace

float previewHash (juce::int32 seed)
{
    // Unsigned arithmetic wraps where the signed product would overflow; the bits kept are the same.
    const auto h = (juce::uint64) (juce::int64) seed * 25214903917ull + 11ull;
    // Keeps bits 16 to 47 of the wrapped 64-bit result.
    const auto u = (juce::uint32) (h >> 16);
    // Scaling by 2^-32 maps the 32 bits into 0..1.
    return (float) u * (1.0f / 4294967296.0f);
}

float previewShapeValue (int shape, float x)
{
    // Wraps x into 0..1, so 1.25 becomes 0.25 and -0.25 becomes 0.75.
    x -= std::floor (x);

    // A tiny negative x wraps to exactly 1.0 in single precision; that is the start of a cycle.
    if (x >= 1.0f)
        x = 0.0f;

    switch (shape)
    {
        case 0: return std::sin (twoPi * x);
        // Triangle: 1 at the cycle start, -1 at the middle (x = 0.5), and rising back towards 1 at
        // the end.
        case 1: return 4.0f * std::abs (x - 0.5f) - 1.0f;
        case 2: return 2.0f * x - 1.0f;
        case 3: return x < 0.5f ? 1.0f : -1.0f;
        // S&H: x = 0.3 lands in step (int) 2.4 = 2 and holds that step's value.
        case 4: return randomStepValue ((int) ((float) randomStepsPerCycle * x));

        case 5:
        {
            // Smooth Random eases from step k's value to step k+1's with the smoothstep
            // f*f*(3-2f). That curve is 0 at f = 0 and 1 at f = 1, so the line has no jumps within
            // a cycle.
            const auto k = (int) ((float) randomStepsPerCycle * x);
            const auto f = (float) randomStepsPerCycle * x - (float) k;
            const auto a = randomStepValue (k);
            const auto b = randomStepValue (k + 1);
            return a + (b - a) * f * f * (3.0f - 2.0f * f);
        }

        default: return 0.0f;
    }
}

// Insets the box by 8 px left and right and 6 px top and bottom, and clamps the inner size at
// zero. Depth 0 still keeps 12% of half the inner height. For a 100 px high box the inner height
// is 88, so the amplitude is 5.28 at depth 0 and 44 at depth 1.
LFOWaveformPreview::LFOWaveformPreview (juce::Rectangle<float> previewBox, int shapeNumber, float depth, float offset)
    : box (previewBox),
      shape (shapeNumber),
      phaseOffset (offset),
      left (previewBox.getX() + 8.0f),
      top (previewBox.getY() + 6.0f),
      innerWidth (juce::jmax (previewBox.getWidth() - 16.0f, 0.0f)),
      innerHeight (juce::jmax (previewBox.getHeight() - 12.0f, 0.0f)),
      centreY (top + innerHeight * 0.5f),
      amplitude ((depth * 0.88f + 0.12f) * innerHeight * 0.5f)
{
}

int LFOWaveformPreview::getCentreLineRow() const noexcept
{
    // Truncation puts the centre line on a whole pixel row.
    return (int) centreY;
}

float LFOWaveformPreview::valueAt (float cycles) const
{
    return previewShapeValue (shape, cycles + phaseOffset);
}

juce::Path LFOWaveformPreview::createCurve() const
{
    juce::Path curve;
    // There is one point per whole pixel column. d is at least 1, so a zero width yields a single
    // point at t = 0 and no division by zero.
    const auto n = (int) innerWidth;
    const auto d = (float) juce::jmax (n, 1);

    for (int i = 0; i <= n; ++i)
    {
        const auto t = (float) i / d;
        // Screen y grows downward, so positive values are drawn above the centre.
        const juce::Point<float> point (t * innerWidth + left, centreY - valueAt (t) * amplitude);

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    return curve;
}

juce::Point<float> LFOWaveformPreview::getPlayheadPoint (float playheadPhase) const
{
    return { playheadPhase * innerWidth + left, centreY - valueAt (playheadPhase) * amplitude };
}

void LFOWaveformPreview::draw (juce::Graphics& g, float playheadPhase) const
{
    const juce::Colour accent (PanelStyle::accent);

    g.setColour (juce::Colour (0xff0e1013));
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.drawRoundedRectangle (box, 10.0f, 1.0f);

    if (innerWidth > 0.0f)
    {
        g.setColour (juce::Colour (0x22ffffff));
        g.fillRect (juce::Rectangle<float> (left, (float) getCentreLineRow(), innerWidth, 1.0f));
    }

    // Fewer than two points make no line, and a lone point must not leave a dot.
    if ((int) innerWidth > 0)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0xe6));
        g.strokePath (createCurve(), juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const auto playhead = getPlayheadPoint (playheadPhase);

    if (innerHeight > 0.0f)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0x40));
        // The vertical playhead line sits on the truncated x column and spans the full inner
        // height.
        g.fillRect (juce::Rectangle<float> (std::trunc (playhead.x), top, 1.0f, innerHeight));
    }

    g.setColour (juce::Colour (0xffedeff3));
    g.fillEllipse (playhead.x - 2.5f, playhead.y - 2.5f, 5.0f, 5.0f);
}

float LFOWaveformPreview::advancePlayhead (float phase, float rateHz, juce::uint32 previousMs, juce::uint32 nowMs) noexcept
{
    // Subtracting before the cast keeps the wrapped difference, so previous 0xFFFFFFF0 and now
    // 0x10 give 32 ms.
    const auto elapsedMs = (float) (juce::uint32) (nowMs - previousMs);
    const auto p = rateHz * (elapsedMs * 0.001f) + phase;
    // Only the fractional cycle is kept. For example, phase 0.9 at 2 Hz after 100 ms gives 1.1,
    // which becomes 0.1.
    return p - std::floor (p);
}
