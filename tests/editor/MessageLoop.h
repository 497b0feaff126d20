#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // The step that MessageManager::runDispatchLoopUntil repeats; that call exists only where
    // modal loops are compiled in, and the plug-in leaves them out.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Delivers the messages already posted, and those their handlers post in turn, as a host's
    message loop would. Bounded, so that running timers cannot keep it going for ever.
*/
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

