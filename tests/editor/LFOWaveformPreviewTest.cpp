#include "editor/LFOWaveformPreview.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    struct ShapeCase
    {
        int shape;
        float x;
        float expected;
    };

    // The S&H steps are 2 × hash(1013 k + 9) - 1; Smooth Random eases between neighbouring steps.
    const ShapeCase shapeCases[] {
        { 0, 0.25f, 1.0f },     { 0, 1.25f, 1.0f },     { 0, -0.25f, -1.0f },   { 0, 0.0f, 0.0f },
        { 1, 0.0f, 1.0f },      { 1, 0.5f, -1.0f },     { 1, 0.25f, 0.0f },
        { 2, 0.0f, -1.0f },     { 2, 0.75f, 0.5f },
        { 3, 0.49f, 1.0f },     { 3, 0.5f, -1.0f },     { 3, -0.75f, 1.0f },
        { 4, 0.0f, -0.99839f }, { 4, 0.125f, -0.81690f }, { 4, 0.25f, -0.63540f }, { 4, 0.375f, -0.45391f },
        { 4, 0.5f, -0.27242f }, { 4, 0.625f, -0.09093f }, { 4, 0.75f, 0.09056f },  { 4, 0.99f, 0.27205f },
        { 4, 1.0f, -0.99839f },
        { 5, 0.0f, -0.99839f }, { 5, 0.0625f, -0.90764f }, { 5, 0.875f, 0.27205f }, { 5, 0.99f, 0.45025f },
        { 6, 0.3f, 0.0f },      { -1, 0.3f, 0.0f },
    };
}

TEST (LFOWaveformPreview, ShapeValuesFollowTheirDefinitions)
{
    for (const auto& c : shapeCases)
        EXPECT_NEAR (previewShapeValue (c.shape, c.x), c.expected, 1.0e-5f) << "shape " << c.shape << " at " << c.x;
}

TEST (LFOWaveformPreview, HashIsBitsSixteenToFortySevenOfADrand48Step)
{
    // 9 × 25214903917 + 11 = 226934135264, shifted right by 16 = 3462739.
    EXPECT_FLOAT_EQ (previewHash (9), 3462739.0f / 4294967296.0f);

    // Seed 8113 is the step after the last one, where Smooth Random heads at the end of a cycle.
    EXPECT_NEAR (2.0f * previewHash (8113) - 1.0f, 0.45355f, 1.0e-5f);
}

TEST (LFOWaveformPreview, AValueWithinATinyStepBelowACycleStartIsTheStart)
{
    // -1e-9 wraps to 1.0 in single precision; the random shapes must not read a ninth step there.
    EXPECT_FLOAT_EQ (previewShapeValue (4, -1.0e-9f), previewShapeValue (4, 0.0f));
    EXPECT_FLOAT_EQ (previewShapeValue (5, -1.0e-9f), previewShapeValue (5, 0.0f));
}

TEST (LFOWaveformPreview, PlayheadAdvancesByRateTimesElapsedTimeAcrossTheCounterWrap)
{
    struct Case { float phase, rate; juce::uint32 previous, now; float expected; };

    const Case cases[] {
        { 0.0f,  1.0f,  1000u,        1500u,      0.5f },
        { 0.75f, 1.0f,  1000u,        1500u,      0.25f },   // wraps into 0..1
        { 0.1f,  8.0f,  0u,           100u,       0.9f },
        { 0.0f,  0.02f, 0u,           1000u,      0.02f },
        { 0.0f,  1.0f,  0xffffff38u,  300u,       0.5f },    // 200 ms before the wrap, 300 after
        { 0.2f,  0.5f,  0xffffffffu,  0u,         0.2005f }, // 1 ms across the wrap
    };

    for (const auto& c : cases)
        EXPECT_NEAR (LFOWaveformPreview::advancePlayhead (c.phase, c.rate, c.previous, c.now), c.expected, 1.0e-5f)
            << c.previous << " -> " << c.now;
}

TEST (LFOWaveformPreview, GeometryOfASineWithDepthAndPhase)
{
    // The box of a 372 by 192 panel: inner area x 20 to 352, y 128.4 to 174, centre 151.2.
    const juce::Rectangle<float> box (12.0f, 122.4f, 348.0f, 57.6f);
    const LFOWaveformPreview preview (box, 0, 0.5f, 0.25f);

    const auto half = 45.6f * 0.5f;
    const auto amp = (0.5f * 0.88f + 0.12f) * half;
    const auto centre = 128.4f + half;

    EXPECT_EQ (preview.getCentreLineRow(), 151);

    // A quarter-cycle offset starts the sine at its top on the left edge and ends it there.
    const auto curve = preview.createCurve();
    const auto bounds = curve.getBounds();
    EXPECT_NEAR (bounds.getX(), 20.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getRight(), 352.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getY(), centre - amp, 1.0e-3f);
    EXPECT_NEAR (bounds.getBottom(), centre + amp, 1.0e-3f);
    EXPECT_NEAR (curve.getPointAlongPath (0.0f).y, centre - amp, 1.0e-3f);

    const auto playhead = preview.getPlayheadPoint (0.5f);
    EXPECT_NEAR (playhead.x, 20.0f + 0.5f * 332.0f, 1.0e-3f);
    EXPECT_NEAR (playhead.y, centre + amp, 1.0e-3f);
}

TEST (LFOWaveformPreview, DepthZeroKeepsTwelvePercentOfTheHalfHeight)
{
    const LFOWaveformPreview preview ({ 0.0f, 0.0f, 116.0f, 112.0f }, 3, 0.0f, 0.0f);
    const auto bounds = preview.createCurve().getBounds();

    // Inner height 100, centre 56: the square spans 0.12 × 50 above and below.
    EXPECT_NEAR (bounds.getY(), 56.0f - 6.0f, 1.0e-4f);
    EXPECT_NEAR (bounds.getBottom(), 56.0f + 6.0f, 1.0e-4f);
}

TEST (LFOWaveformPreview, NarrowBoxHasNoCurveButAPlayheadAtTheLeftInnerEdge)
{
    const LFOWaveformPreview preview ({ 10.0f, 0.0f, 16.0f, 40.0f }, 0, 1.0f, 0.0f);

    EXPECT_EQ (preview.createCurve().getBounds().getWidth(), 0.0f);
    EXPECT_EQ (preview.getPlayheadPoint (0.7f).x, 18.0f);

    // Drawing it must not fail; a box of no size neither.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    preview.draw (g, 0.7f);
    LFOWaveformPreview ({}, 0, 1.0f, 0.0f).draw (g, 0.0f);
}
