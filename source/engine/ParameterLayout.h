#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Builds the plug-in's 57 parameters in host order. Called once by each processor. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
