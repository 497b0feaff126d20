#include "editor/CustomLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The slider's default rotary range: from 1.2 pi to 2.8 pi, clockwise from twelve o'clock.
    constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
    constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

    juce::Image drawKnob (int size, float sliderPos)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);

        CustomLookAndFeel lookAndFeel;
        juce::Slider slider;
        lookAndFeel.drawRotarySlider (g, 0, 0, size, size, sliderPos, startAngle, endAngle, slider);
        return image;
    }

    ::testing::AssertionResult near (juce::Colour actual, juce::uint32 expected, int tolerance = 3)
    {
        const juce::Colour e (expected);
        const auto diff = std::max ({ std::abs (actual.getRed() - e.getRed()),
                                      std::abs (actual.getGreen() - e.getGreen()),
                                      std::abs (actual.getBlue() - e.getBlue()) });
        if (diff <= tolerance)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " vs " << e.toDisplayString (true);
    }

    juce::Point<int> onCircle (float cx, float cy, float radius, float angle)
    {
        return { (int) std::floor (cx + radius * std::sin (angle)), (int) std::floor (cy - radius * std::cos (angle)) };
    }
}

struct KnobCase
{
    int size;
    float arcRadius, bodyRadius, depth;
};

class KnobDrawing : public ::testing::TestWithParam<KnobCase> {};

// At half travel the pointer stands straight up from the top face's centre, and the value arc
// ends at twelve o'clock.
TEST_P (KnobDrawing, DrawsFaceArcAndPointerWhereTheGeometryPutsThem)
{
    const auto& k = GetParam();
    const auto image = drawKnob (k.size, 0.5f);
    const auto c = (float) k.size * 0.5f;
    const auto faceY = c - k.depth;

    // The top face's centre is the middle stop of its vertical gradient.
    EXPECT_TRUE (near (image.getPixelAt ((int) c, (int) faceY), 0xff262b34, 4));

    // Pointer: from 0.28 to 0.82 of the body radius above the face centre.
    EXPECT_TRUE (near (image.getPixelAt ((int) c, (int) (faceY - 0.6f * k.bodyRadius)), 0xffedeff3));
    EXPECT_FALSE (near (image.getPixelAt ((int) c, (int) (faceY - 0.95f * k.bodyRadius)), 0xffedeff3, 40));
    EXPECT_FALSE (near (image.getPixelAt ((int) c, (int) (faceY - 0.15f * k.bodyRadius)), 0xffedeff3, 40));

    // Value arc: accent half-way between the start and the value; the track beyond it is a faint white.
    const auto lit = onCircle (c, c, k.arcRadius, juce::MathConstants<float>::pi * 1.6f);
    const auto unlit = onCircle (c, c, k.arcRadius, juce::MathConstants<float>::pi * 2.4f);
    EXPECT_TRUE (near (image.getPixelAt (lit.x, lit.y), 0xff2ed9c6, 12));
    EXPECT_TRUE (near (image.getPixelAt (unlit.x, unlit.y), 0xff1f1f1f, 6));
}

INSTANTIATE_TEST_SUITE_P (FilterAndPanelKnobs, KnobDrawing,
                          ::testing::Values (KnobCase { 64, 27.6f, 21.5f, 5.59f },
                                             KnobCase { 60, 25.76f, 19.8f, 5.148f }));

TEST (KnobDrawing, PointerFollowsTheValue)
{
    // At the start of travel the pointer points at 1.2 pi: down and to the left of the face centre.
    const auto image = drawKnob (64, 0.0f);
    const auto tip = onCircle (32.0f, 26.41f, 0.6f * 21.5f, startAngle);
    EXPECT_TRUE (near (image.getPixelAt (tip.x, tip.y), 0xffedeff3, 12));

    // And the value arc is only its start cap: where half travel is lit, the track is unlit now.
    const auto quarter = onCircle (32.0f, 32.0f, 27.6f, juce::MathConstants<float>::pi * 1.6f);
    EXPECT_TRUE (near (image.getPixelAt (quarter.x, quarter.y), 0xff1f1f1f, 6));
}

TEST (KnobDrawing, AValueThatIsNotANumberDrawsAsTheStart)
{
    const auto expected = drawKnob (64, 0.0f);

    for (auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        const auto image = drawKnob (64, bad);

        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ (image.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
    }
}

TEST (CustomLookAndFeelColours, SetsTheSchemeForControlsAndDialogs)
{
    CustomLookAndFeel lookAndFeel;

    const std::pair<int, juce::uint32> samples[] = {
        { juce::ComboBox::backgroundColourId, 0xcc0e0e10 },
        { juce::ComboBox::arrowColourId, 0xff2ed9c6 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff1c8f84 },
        { juce::TextButton::textColourOnId, 0xff2ed9c6 },
        { juce::TextEditor::highlightColourId, 0x4c2ed9c6 },
        { juce::AlertWindow::backgroundColourId, 0xf00e0e10 },
        { juce::Label::backgroundColourId, 0x00000000 },
    };

    for (const auto& [id, argb] : samples)
        EXPECT_EQ (lookAndFeel.findColour (id).getARGB(), argb) << std::hex << id;
}
