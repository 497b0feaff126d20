#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The first direct child of the given type that matches, or nullptr: reaches the controls a
    user sees without the owner having to publish them.
*/
template <typename ComponentType, typename Predicate>
ComponentType* findChild (const juce::Component& parent, Predicate&& matches)
{
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<ComponentType*> (child))
            if (matches (*typed))
                return typed;

    return nullptr;
}

template <typename ComponentType>
ComponentType* findChild (const juce::Component& parent)
{
    return findChild<ComponentType> (parent, [] (const ComponentType&) { return true; });
}

inline juce::TextButton* findButton (const juce::Component& parent, const juce::String& text)
{
    return findChild<juce::TextButton> (parent, [&] (const juce::TextButton& b) { return b.getButtonText() == text; });
}
