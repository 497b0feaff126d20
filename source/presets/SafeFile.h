#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** File access fit for the thread that creates the plug-in inside a host: reading takes only
    regular files up to a size limit, so a FIFO, a device or a huge file at a preset path can
    neither block nor flood the host; writing goes through a temporary file in the target's
    folder that is then renamed over the target, so a crash mid-write never leaves a torn file.
*/
struct SafeFile
{
    /** True for a regular file, or a link to one. */
    static bool isRegular (const juce::File& file);

    /** The whole content of a regular file of at most maxBytes; nothing for anything else. */
    static std::optional<juce::MemoryBlock> read (const juce::File& file, size_t maxBytes);

    /** Replaces the target with the given bytes in one rename. The temporary file's name ends in
        ".tmp", so no listing by extension ever sees it. False, with the target as it was, when
        any step fails.
    */
    static bool replace (const juce::File& target, const void* data, size_t numBytes);
};
