#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives JUCE one 1920 x 1080 screen while it lives, when it found none (no display server).
    An alert window lays itself out against the screen it would open on while it is constructed,
    before it can become the editor's child, and without a screen it would have nothing to measure.
*/
class ScopedDisplay
{
public:
    ScopedDisplay()
    {
        if (! displays().displays.isEmpty())
            return;

        juce::Displays::Display screen;
        screen.isMain = true;
        screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
        screen.topLeftPhysical = {};
        screen.scale = 1.0;
        screen.dpi = 96.0;
        displays().displays.add (screen);
        added = true;
    }

    ~ScopedDisplay()
    {
        if (added)
            displays().displays.clear();
    }

    ScopedDisplay (const ScopedDisplay&) = delete;
    ScopedDisplay& operator= (const ScopedDisplay&) = delete;

private:
    // The desktop owns the list as a mutable object and hands it out read-only.
    static juce::Displays& displays()
    {
        return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    }

    bool added = false;
};
