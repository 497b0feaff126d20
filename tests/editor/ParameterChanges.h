#pragma once

#include "engine/VelafonAudioProcessor.h"

#include <functional>
#include <map>

/** The IDs of the parameters whose value an action changed, in host order. */
inline juce::StringArray changedParameters (VelafonAudioProcessor& processor, const std::function<void()>& action)
{
    std::map<juce::String, float> before;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            before[ranged->getParameterID()] = ranged->getValue();

    action();

    juce::StringArray changed;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getValue() != before[ranged->getParameterID()])
                changed.add (ranged->getParameterID());

    return changed;
}

/** What a mouse click on a toggle does: flip the state with a synchronous click notification. */
inline void clickToggle (juce::Button& button)
{
    button.setToggleState (! button.getToggleState(), juce::sendNotification);
}
