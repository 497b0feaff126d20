#pragma once

#include <juce_core/juce_core.h>

/** Documents for the paths that read preset files and host state, nested as deep as a test
    needs.
*/
namespace documents
{
    /** Deep enough to overflow the stack of the framework's XML parser even on an 8 MB main
        thread, with the whole text under the preset size limit.
    */
    constexpr int crashingDepth = 100000;

    inline juce::String repeated (const juce::String& text, int times)
    {
        return juce::String::repeatedString (text, times);
    }

    /** `depth` elements, each inside the one before. */
    inline juce::String nested (int depth, const juce::String& open = "<a>", const juce::String& close = "</a>")
    {
        return repeated (open, depth) + repeated (close, depth);
    }

    /** A parameter document that sets the cutoff to 321 Hz, with a chain of extra elements below
        its root so that it is nested `depth` deep in all.
    */
    inline juce::String parameterDocument (int depth)
    {
        return "<PARAMETERS><PARAM id=\"cutoff\" value=\"321\"/>" + nested (depth - 1) + "</PARAMETERS>";
    }

    /** The framework's binary XML form around any text, as a host stores it: the magic number,
        the text's length, the UTF-8 text and a terminating zero.
    */
    inline juce::MemoryBlock binaryChunk (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    }
} // namespace documents
