#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look shared by the editor's section panels: colours, the card and the knob set-up. */
namespace PanelStyle
{
    inline constexpr juce::uint32 accent = 0xff2ed9c6;
    inline constexpr juce::uint32 cardFill = 0xf01a1d24;
    inline constexpr juce::uint32 cardOutline = 0x24ffffff;
    inline constexpr juce::uint32 titleColour = 0xff878e9c;
    inline constexpr juce::uint32 captionColour = 0xffffffff;
    inline constexpr float cardCornerSize = 14.0f;
    inline constexpr float titleFontHeight = 16.0f;
    inline constexpr float captionFontHeight = 13.0f;
}

/** Paints a panel's rounded card, its outline and its title in the top left corner. */
void drawPanelCard (juce::Graphics& g, int width, int height, const juce::String& title);

/** Makes a knob a rotary drag control without a text box and styles its caption;
    both become visible children of the owner. The knob's range comes from its attachment. */
void setupKnob (juce::Component& owner, juce::Slider& knob, juce::Label& caption, const juce::String& text);
