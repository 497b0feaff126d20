#pragma once

#include "editor/FilterPanel.h"

#include <utility>
#include <vector>

/** Reaches the filter panel's controls, which a user sees but the panel does not publish. */
struct FilterPanelTestAccess
{
    static juce::TextButton& modelButton (FilterPanel& p, int i) { return p.modelButtons[(size_t) i]; }
    static juce::TextButton& typeButton (FilterPanel& p, int i)  { return p.typeButtons[(size_t) i]; }
    static juce::ToggleButton& compensateButton (FilterPanel& p) { return p.compensateButton; }
    static int shownModel (const FilterPanel& p)                 { return p.shownModel; }
    static int shownType (const FilterPanel& p)                  { return p.shownType; }

    /** The knobs with their captions in declared order, then the two combo boxes with theirs. */
    static std::vector<std::pair<juce::Component*, juce::Label*>> labelledControls (FilterPanel& p)
    {
        return { { &p.cutoffKnob, &p.cutoffLabel }, { &p.resonanceKnob, &p.resonanceLabel },
                 { &p.keyTrackKnob, &p.keyTrackLabel }, { &p.driveKnob, &p.driveLabel }, { &p.mixKnob, &p.mixLabel },
                 { &p.colorKnob, &p.colorLabel }, { &p.hpCutoffKnob, &p.hpCutoffLabel },
                 { &p.lpCutoffKnob, &p.lpCutoffLabel }, { &p.resModeBox, &p.resModeLabel },
                 { &p.characterBox, &p.characterLabel }, { &p.modeMorphKnob, &p.modeMorphLabel },
                 { &p.bpLevelKnob, &p.bpLevelLabel } };
    }
};
