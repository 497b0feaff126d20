/*
 * Sets the editor's colour scheme once, in the constructor, from a table of colour ids and ARGB
 * values. It also draws rotary knobs: a faint full-range track arc, a value arc over a wider
 * translucent glow, and a shaded cylinder with a pointer. All of these are sized from the smaller
 * of the knob's width and height, so a knob stays round in any box.
 */
#include "editor/CustomLookAndFeel.h"

#include "editor/PanelStyle.h"

#include <cmath>

namespace
{
    constexpr juce::uint32 accent = PanelStyle::accent;
    constexpr juce::uint32 controlText = 0xffeceef2;
    constexpr juce::uint32 controlBackground = 0xcc0e0e10;
    constexpr juce::uint32 hairline = 0x24ffffff;
    constexpr juce::uint32 popupBackground = 0xf00e0e10;
    constexpr juce::uint32 selection = 0x4c2ed9c6;
    constexpr juce::uint32 highlightedItem = 0xff1c8f84;
    constexpr juce::uint32 highlightedText = 0xffffffff;
    constexpr juce::uint32 transparent = 0x00000000;

    // Strokes of the knob's arcs: curved joints, round caps.
    void strokeArc (juce::Graphics& g, const juce::Path& arc, juce::uint32 colour, float width)
    {
        g.setColour (juce::Colour (colour));
        g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

CustomLookAndFeel::CustomLookAndFeel()
{
    // Ids from several widget classes share one table. Colours set on the look and feel act as
    // defaults, and a component's own colours still take precedence.
    const std::pair<int, juce::uint32> scheme[] = {
        { juce::Slider::rotarySliderFillColourId,              accent },
        { juce::Slider::rotarySliderOutlineColourId,           hairline },
        { juce::Slider::thumbColourId,                         accent },
        { juce::Label::textColourId,                           controlText },
        { juce::Label::backgroundColourId,                     transparent },
        { juce::Slider::textBoxTextColourId,                   controlText },
        { juce::Slider::textBoxBackgroundColourId,             controlBackground },
        { juce::Slider::textBoxOutlineColourId,                hairline },
        { juce::Slider::textBoxHighlightColourId,              selection },
        { juce::ComboBox::backgroundColourId,                  controlBackground },
        { juce::ComboBox::textColourId,                        controlText },
        { juce::ComboBox::outlineColourId,                     hairline },
        { juce::ComboBox::arrowColourId,                       accent },
        { juce::PopupMenu::backgroundColourId,                 popupBackground },
        { juce::PopupMenu::textColourId,                       controlText },
        { juce::PopupMenu::highlightedBackgroundColourId,      highlightedItem },
        { juce::PopupMenu::highlightedTextColourId,            highlightedText },
        { juce::TextButton::buttonColourId,                    controlBackground },
        { juce::TextButton::textColourOffId,                   controlText },
        { juce::TextButton::textColourOnId,                    accent },
        { juce::ToggleButton::textColourId,                    controlText },
        { juce::ToggleButton::tickColourId,                    accent },
        { juce::TextEditor::backgroundColourId,                controlBackground },
        { juce::TextEditor::textColourId,                      controlText },
        { juce::TextEditor::outlineColourId,                   hairline },
        { juce::TextEditor::highlightColourId,                 selection },
        { juce::TextEditor::highlightedTextColourId,           highlightedText },
        { juce::AlertWindow::backgroundColourId,               popupBackground },
        { juce::AlertWindow::textColourId,                     controlText },
        { juce::AlertWindow::outlineColourId,                  hairline },
    };

    for (const auto& [id, argb] : scheme)
        setColour (id, juce::Colour (argb));
}

void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    // For a 64 by 64 knob, r is 30, the arc radius a is 27.6 and the stroke s is 4.2. The cylinder
    // radius R is 21.5, the face offset d is about 5.6 and the pointer width t is 3.
    const auto r = (float) juce::jmin (width, height) * 0.5f - 2.0f;
    const auto cx = (float) x + (float) width * 0.5f;
    const auto cy = (float) y + (float) height * 0.5f;
    // A value that is not a number (a damaged preset, a host sending garbage) draws as the start.
    const auto position = std::isfinite (sliderPos) ? sliderPos : 0.0f;
    // sliderPos is the 0..1 proportion of the range, so the angle is a linear step from the rotary
    // start to the rotary end.
    const auto angle = rotaryStartAngle + position * (rotaryEndAngle - rotaryStartAngle);
    const auto a = 0.92f * r;
    const auto s = juce::jmax (0.14f * r, 3.0f);

    juce::Path track;
    track.addCentredArc (cx, cy, a, a, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    // The full track is drawn first so the value arc covers the part already reached.
    strokeArc (g, track, 0x1fffffff, s);

    juce::Path value;
    value.addCentredArc (cx, cy, a, a, 0.0f, rotaryStartAngle, angle, true);
    // The glow is drawn first and 4 pixels wider, so the accent stroke leaves 2 pixels of glow on
    // each side. At the start position both value strokes have zero length.
    strokeArc (g, value, 0x382ed9c6, s + 4.0f);
    strokeArc (g, value, accent, s);

    // The body is a cylinder seen from above and in front: top face raised by d, bottom face lowered by d.
    const auto R = a - s * 0.5f - 4.0f;
    // The face offset has a floor of 3 pixels, so small knobs still show a side band.
    const auto d = juce::jmax (0.26f * R, 3.0f);
    const auto topY = cy - d;
    const auto circle = [] (float centreX, float centreY, float radius)
    {
        return juce::Rectangle<float> (centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius);
    };

    g.setColour (juce::Colour (0x80000000));
    // Drawn back to front: a shadow 3 pixels below the bottom face, the bottom face, the side
    // band, then the top face, which hides the upper half of the band.
    g.fillEllipse (circle (cx, cy + d + 3.0f, R));

    g.setColour (juce::Colour (0xff0f1116));
    g.fillEllipse (circle (cx, cy + d, R));

    juce::ColourGradient side (juce::Colour (0xff14171d), cx - R, cy, juce::Colour (0xff14171d), cx + R, cy, false);
    side.addColour (0.5, juce::Colour (0xff2c313b));
    g.setGradientFill (side);
    // The band spans cy - d to cy + d, joining the two faces into a cylinder. Its horizontal
    // gradient is lightest at the middle.
    g.fillRect (juce::Rectangle<float> (cx - R, cy - d, 2.0f * R, 2.0f * d));

    juce::ColourGradient top (juce::Colour (0xff343a45), cx, topY - R, juce::Colour (0xff191d24), cx, topY + R, false);
    top.addColour (0.5, juce::Colour (0xff262b34));
    g.setGradientFill (top);
    g.fillEllipse (circle (cx, topY, R));

    g.setColour (juce::Colour (0x1affffff));
    // A flat ellipse toward the upper left of the top face acts as a highlight.
    g.fillEllipse (cx - 0.55f * R, topY - 0.7f * R, 0.85f * R, 0.5f * R);

    g.setColour (juce::Colour (0x2effffff));
    g.drawEllipse (circle (cx, topY, R), 1.0f);

    g.setColour (juce::Colour (0x59000000));
    g.drawEllipse (cx - R + 1.0f, topY - R + 1.0f, 2.0f * R - 2.0f, 2.0f * R - 2.0f, 1.0f);

    // Angles run clockwise from 12 o'clock, so x adds sin and y subtracts cos. The pointer runs
    // from 28% to 82% of R out from the top face's centre.
    const auto sn = std::sin (angle);
    const auto cs = std::cos (angle);
    const juce::Point<float> inner (cx + 0.28f * R * sn, topY - 0.28f * R * cs);
    const juce::Point<float> outer (cx + 0.82f * R * sn, topY - 0.82f * R * cs);
    const auto t = juce::jmax (0.1f * r, 2.0f);
    const juce::Point<float> shadowOffset (0.6f, 1.0f);

    // The pointer's shadow is the same line shifted slightly right and down, drawn before the
    // light pointer.
    g.setColour (juce::Colour (0x59000000));
    g.drawLine ({ inner + shadowOffset, outer + shadowOffset }, t);

    g.setColour (juce::Colour (0xffedeff3));
    g.drawLine ({ inner, outer }, t);
}
