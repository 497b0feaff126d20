#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses XML that comes from outside the process (preset files, host state) only when the
    framework's parser can take it without bringing the host down.

    The parser recurses once per level of element nesting, a few hundred bytes of stack each, so
    a small damaged or hostile document nested thousands deep overflows the stack of whichever
    thread reads it; hosts load state on threads with stacks of a few hundred kilobytes. A few
    other texts upset it at any depth. The text is therefore first walked without recursion, the
    way the parser will walk it, and refused when it would nest deeper than any document of ours
    or is one of those few. A refused text is treated as one that does not parse.
*/
struct SafeXml
{
    /** The deepest element nesting taken, the document element being at depth 1. The documents
        this plug-in writes are two deep.
    */
    static constexpr int maxDepth = 64;

    struct Scan
    {
        /** How deep the parser would nest the elements, counted from 1 for the document element
            (0 when it finds none); the walk stops at maxDepth + 1.
        */
        int depth = 0;

        /** False for text the parser mishandles at any depth: a document type declaration, whose
            entities may expand into one another without end; a hexadecimal character reference
            cut off by the end of the text, which it reads past; and a processing instruction
            followed by text inside an element, which it reads again and again for ever. The walk
            stops there.
        */
        bool readsSafely = true;
    };

    /** Walks the text as the framework's parser would, without building anything. */
    static Scan scan (const juce::String& text);

    /** The framework's parse of the text, or nothing when the text is too deep, is one the
        parser mishandles, or does not parse.
    */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
};
