#include "TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // HOME must point at a scratch folder before any processor exists: a processor writes its
    // factory presets into the user's application data folder when it is constructed.
    TemporaryHome home;

    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
