#pragma once

#include "engine/VelafonAudioProcessor.h"

/** Sets a parameter of a processor by ID to a plain value (unit value, item index, 0 or 1),
    the way the editor's controls do. */
inline void setPlain (VelafonAudioProcessor& processor, const juce::String& id, float plain)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}
