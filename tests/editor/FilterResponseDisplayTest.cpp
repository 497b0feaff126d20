/*
 * Tests FilterResponse on its own, without an editor. decibelsAt gives the level at a frequency
 * for each model, and proportionOfDecibels maps a level onto the display's height. curveIn turns
 * the settings into a path with one point per whole pixel column of an area, and xOfFrequency
 * places the cutoff marker. The expected values come from a hand-worked reference table and from
 * the 100 % panel area, whose top, height and 60 dB span are also what rowOf uses.
 */
#include "editor/FilterResponse.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Builds the settings for one case; morph defaults to 0 and the HP and LP cutoffs to 200 and
    // 8000 Hz unless given.
    FilterResponse settings (int model, float cutoff, float resonance, float morph = 0.0f,
                             float hpCutoff = 200.0f, float lpCutoff = 8000.0f)
    {
        FilterResponse r;
        r.model = model;
        r.cutoff = cutoff;
        r.resonance = resonance;
        r.morph = morph;
        r.hpCutoff = hpCutoff;
        r.lpCutoff = lpCutoff;
        return r;
    }

    struct LevelCase
    {
        const char* name;
        FilterResponse response;
        float frequency;
        // The expected level in dB, which must match within 0.006.
        float decibels;
    };

    // Reference levels worked out by hand from the display's formulas.
    const LevelCase levelCases[] = {
        { "ARP at its cutoff",                          settings (0, 1000.0f, 0.0f), 1000.0f, -6.02f },
        { "ARP resonant peak",                          settings (0, 1000.0f, 1.0f), 1000.0f, 26.02f },
        { "ARP cutoff below 20 Hz counts as 20 Hz",     settings (0, 5.0f, 0.0f),    20.0f,   -6.02f },
        { "MOOG at its cutoff",                         settings (1, 1000.0f, 0.0f), 1000.0f, -12.04f },
        { "MOOG at its cutoff, full resonance",         settings (1, 1000.0f, 1.0f), 1000.0f, -5.60f },
        { "MS-20 passband",                             settings (2, 1000.0f, 0.0f), 1000.0f, -0.24f },
        { "MS-20 ignores the main cutoff",              settings (2, 50.0f, 0.0f),   1000.0f, -0.24f },
        { "MS-20 peak at its LP cutoff",                settings (2, 1000.0f, 1.0f), 8000.0f, 10.97f },
        { "MS-20 LP cutoff above the reference range",  settings (2, 1000.0f, 0.0f, 0.0f, 20.0f, 30000.0f), 21609.0f, -3.01f },
        { "SEM low-pass at its cutoff",                 settings (3, 1000.0f, 0.0f, 0.0f), 1000.0f, -6.02f },
        { "SEM half morph at its cutoff",               settings (3, 1000.0f, 0.0f, 0.5f), 1000.0f, -6.02f },
        { "SEM high-pass at its cutoff",                settings (3, 1000.0f, 0.0f, 1.0f), 1000.0f, -6.02f },
        { "SEM high-pass a decade down",                settings (3, 1000.0f, 0.0f, 1.0f), 100.0f, -40.09f },
        { "any other model draws the SEM",              settings (7, 1000.0f, 0.0f, 1.0f), 100.0f, -40.09f },
        { "MOOG far above its cutoff is floored",       settings (1, 20.0f, 0.0f),   20000.0f, -80.0f },
    };

    // The display's area in a 427 x 398 panel (the editor at 100 %).
    const juce::Rectangle<float> area100 (14.0f, 66.0f, 399.0f, 108.7f);

    // Maps a level in the 60 dB span onto a row of area100, without clamping: 0 dB gives 66 +
    // 108.7 * 0.5 = 120.35, +30 dB the top at 66 and -30 dB the bottom at 174.7.
    float rowOf (float decibels)
    {
        return 66.0f + 108.7f * (0.5f - decibels / 60.0f);
    }

    // Flattens a path into its points and checks that it is one open polyline: only moves and
    // lines, with the single move first.
    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        juce::Path::Iterator it (path);

        while (it.next())
        {
            EXPECT_TRUE (it.elementType == juce::Path::Iterator::startNewSubPath
                         || it.elementType == juce::Path::Iterator::lineTo);
            // A new subpath may start only when no point has been collected yet, so a second
            // subpath fails here.
            EXPECT_EQ (it.elementType == juce::Path::Iterator::startNewSubPath, points.empty());
            points.emplace_back (it.x1, it.y1);
        }

        return points;
    }
}

TEST (FilterResponseDisplay, LevelsMatchTheReferenceTable)
{
    // Each case names its row, so a failure shows which model and setting disagrees.
    for (const auto& c : levelCases)
        EXPECT_NEAR (c.response.decibelsAt (c.frequency), c.decibels, 0.006f) << c.name;
}

TEST (FilterResponseDisplay, LevelsMapOntoSixtyDecibelsAndClampAtTheEdges)
{
    // 30 dB and above clamp to the top at 0, and -30 dB and below clamp to the bottom at 1; -6.02
    // dB gives 0.5 + 6.02 / 60 = 0.6003.
    const std::pair<float, float> cases[] = { { 0.0f, 0.5f }, { -6.02f, 0.6003f }, { 26.02f, 0.0663f },
                                              { 30.0f, 0.0f }, { 45.0f, 0.0f }, { -30.0f, 1.0f }, { -80.0f, 1.0f } };

    for (const auto& [decibels, proportion] : cases)
        EXPECT_NEAR (FilterResponse::proportionOfDecibels (decibels), proportion, 0.0001f) << decibels << " dB";
}

TEST (FilterResponseDisplay, CurveHasOnePointPerColumnAtItsLevel)
{
    // Column 226 of 399 is 20 * 1000^(226/399) = 1000.9 Hz, close enough to the 1 kHz cutoff that
    // its level differs from the reference by under 0.03 of a pixel.
    struct PointCase
    {
        const char* name;
        FilterResponse response;
        int column;
        float row;
    };

    // Column 93 is 20 * 1000^(93/399) = 100.06 Hz, where the SEM high-pass level of about -40 dB
    // is below the -30 dB floor and lands at the bottom row.
    const PointCase cases[] = {
        { "ARP flat at 20 Hz",               settings (0, 1000.0f, 0.0f),       0,   rowOf (0.0f) },
        { "ARP at its cutoff",               settings (0, 1000.0f, 0.0f),       226, rowOf (-6.02f) },
        { "ARP resonant peak",               settings (0, 1000.0f, 1.0f),       226, rowOf (26.02f) },
        { "MOOG at its cutoff",              settings (1, 1000.0f, 0.0f),       226, rowOf (-12.04f) },
        { "SEM high-pass at 100 Hz, bottom", settings (3, 1000.0f, 0.0f, 1.0f), 93,  66.0f + 108.7f },
        { "MOOG at 20 kHz, bottom",          settings (1, 20.0f, 0.0f),         398, 66.0f + 108.7f },
    };

    for (const auto& c : cases)
    {
        const auto points = pointsOf (c.response.curveIn (area100));
        // A 399-pixel-wide area must give exactly 399 points.
        ASSERT_EQ (points.size(), 399u) << c.name;

        // Point i must sit exactly at the area's left edge plus i, so the columns start at x 14
        // and step by 1.
        for (size_t i = 0; i < points.size(); ++i)
            ASSERT_EQ (points[i].x, 14.0f + (float) i) << c.name;

        // Allows 0.05 of a pixel for the gap between the column's frequency and the reference
        // frequency.
        EXPECT_NEAR (points[(size_t) c.column].y, c.row, 0.05f) << c.name;
    }
}

TEST (FilterResponseDisplay, AnAreaWithoutAWholeColumnHasNoCurve)
{
    // Widths 0 and 0.9 hold no whole column and so give an empty path; width 1.5 holds one column
    // and gives a single point.
    EXPECT_TRUE (settings (0, 1000.0f, 0.5f).curveIn ({ 14.0f, 66.0f, 0.0f, 108.7f }).isEmpty());
    EXPECT_TRUE (settings (0, 1000.0f, 0.5f).curveIn ({ 14.0f, 66.0f, 0.9f, 108.7f }).isEmpty());
    EXPECT_EQ (pointsOf (settings (0, 1000.0f, 0.5f).curveIn ({ 14.0f, 66.0f, 1.5f, 108.7f })).size(), 1u);
}

TEST (FilterResponseDisplay, MarkerPositionIsClampedToTheAxis)
{
    // 1 kHz lands at 239.96 in the 100 % area, one pixel left of the box's 1 kHz grid line at 240.
    EXPECT_NEAR (FilterResponse::xOfFrequency (1000.0f, area100), 14.0f + 399.0f * 0.566323f, 0.001f);
    // Truncated, 239.96 becomes column 239, which is where the picture test finds the marker's
    // tint.
    EXPECT_EQ ((int) FilterResponse::xOfFrequency (1000.0f, area100), 239);
    EXPECT_FLOAT_EQ (FilterResponse::xOfFrequency (20.0f, area100), 14.0f);
    // 5 Hz lies below the axis and is held at the left edge, like 20 Hz.
    EXPECT_FLOAT_EQ (FilterResponse::xOfFrequency (5.0f, area100), 14.0f);
    // 21609 Hz lies past the axis end and is held at the right edge, 14 + 399 = 413.
    EXPECT_NEAR (FilterResponse::xOfFrequency (21609.0f, area100), 413.0f, 0.001f);
}
