#include "presets/SafeXml.h"

#include <cstring>

namespace
{
    using Pointer = juce::String::CharPointerType;

    /** The characters the framework's parser takes into tag and attribute names. */
    bool isIdentifierChar (juce::juce_wchar c) noexcept
    {
        static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

        if ((juce::uint32) c < (juce::uint32) juce::numElementsInArray (legalChars) * 32)
            return (legalChars[(juce::uint32) c >> 5] & (juce::uint32) (1 << (c & 31))) != 0;

        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    Pointer findEndOfToken (Pointer p) noexcept
    {
        while (isIdentifierChar (*p))
            ++p;

        return p;
    }

    /** Walks a text as the framework's XmlDocument parses it, step for step, but keeps only a
        count of the open elements where the parser recurses. The members named as the parser's
        functions mirror them; the parser's error paths are followed too, since after an error it
        carries on reading, and recursing, until its input runs out.
    */
    class NestingScan
    {
    public:
        explicit NestingScan (Pointer text) : input (text) {}

        SafeXml::Scan scanDocument()
        {
            if (! input.isEmpty() && parseHeader())
            {
                // Entities declared in a document type can expand into one another without end.
                if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
                    unsafe = true;
                else
                    readElements (0, true);
            }

            return { deepest, ! unsafe };
        }

    private:
        enum class Tag
        {
            none,      // no element: the parser returns null
            childless, // an element whose children are not read: "/>", or an error inside its tag
            open       // an element whose children the parser reads next
        };

        bool parseHeader()
        {
            skipNextWhiteSpace();

            if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
            {
                const auto headerEnd = juce::CharacterFunctions::find (input, juce::CharPointer_ASCII ("?>"));

                if (headerEnd.isEmpty())
                    return false;

                input = headerEnd + 2;
                skipNextWhiteSpace();
            }

            return true;
        }

        /** Elements side by side, their parents' readChildElements having `openElements` frames
            on the stack: the document element alone, or the elements an entity expands to.
        */
        void readElements (int openElements, bool onlyOne)
        {
            do
            {
                const auto tag = readNextElement();

                if (tag == Tag::none || ! reachLevel (openElements + 1))
                    return;

                if (tag == Tag::open)
                    readChildElements (openElements + 1);
            }
            while (! onlyOne && ! stopped());
        }

        /** The parser's readChildElements, with its recursion into readNextElement and back
            turned into a count of the elements still open. Returns when the element whose
            children start here has been left.
        */
        void readChildElements (int firstOpen)
        {
            for (auto open = firstOpen; open >= firstOpen && ! stopped();)
            {
                const auto preWhitespaceInput = input;
                skipNextWhiteSpace();

                if (outOfData)
                {
                    --open;
                    continue;
                }

                if (*input != '<')
                {
                    input = preWhitespaceInput;

                    if (! readCharacterBlock (open))
                        --open;
                    else if (input == preWhitespaceInput)
                        unsafe = true; // skipped as white space, then met as markup: the parser loops here for ever

                    continue;
                }

                if (input[1] == '/')
                {
                    const auto closeTag = input.indexOf ((juce::juce_wchar) '>');

                    if (closeTag >= 0)
                        input += closeTag + 1;

                    --open;
                    continue;
                }

                if (input[1] == '!' && juce::CharacterFunctions::compareUpTo (input + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    input += 9;

                    for (;; ++input)
                    {
                        if (*input == 0)
                        {
                            outOfData = true;
                            break;
                        }

                        if (*input == ']' && input[1] == ']' && input[2] == '>')
                        {
                            input += 3;
                            break;
                        }
                    }

                    continue;
                }

                const auto tag = readNextElement();

                if (tag == Tag::none)
                    --open;
                else if (reachLevel (open + 1) && tag == Tag::open)
                    ++open;
            }
        }

        /** Text between elements. False where the parser's readChildElements returns. */
        bool readCharacterBlock (int open)
        {
            for (;;)
            {
                const auto c = *input;

                if (c == '<')
                {
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        input += 4;

                        if (skipPast ("-->"))
                            continue;

                        return false;
                    }

                    return true;
                }

                if (c == 0)
                {
                    outOfData = true;
                    return false;
                }

                if (c == '&')
                {
                    const auto entity = readEntity();

                    if (stopped())
                        return false;

                    // The parser reads an entity that expands to markup as elements in place.
                    if (entity.startsWithChar ('<') && entity[1] != 0 && ! readExpansion (entity, open))
                        return false;

                    continue;
                }

                while (*input != '<' && *input != '&' && *input != 0)
                    ++input;

                if (*input == 0)
                {
                    outOfData = true;
                    return false;
                }
            }
        }

        bool readExpansion (const juce::String& entity, int open)
        {
            // An expansion holds no ';' (it is the text up to the first one), so no entity in it
            // can expand again; this is only a stop should that ever change.
            if (inExpansion)
            {
                unsafe = true;
                return false;
            }

            const auto oldInput = input;
            const auto oldOutOfData = outOfData;

            input = entity.getCharPointer();
            outOfData = false;
            inExpansion = true;

            readElements (open, false);

            inExpansion = false;
            input = oldInput;
            outOfData = oldOutOfData;
            return ! stopped();
        }

        /** The start tag up to where the parser would read children. */
        Tag readNextElement()
        {
            skipNextWhiteSpace();

            if (outOfData || *input != '<')
                return Tag::none;

            ++input;
            auto endOfToken = findEndOfToken (input);

            if (endOfToken == input)
            {
                skipNextWhiteSpace();
                endOfToken = findEndOfToken (input);

                if (endOfToken == input)
                    return Tag::none;
            }

            input = endOfToken;

            for (;;)
            {
                skipNextWhiteSpace();
                const auto c = *input;

                if (c == '/' && input[1] == '>')
                {
                    input += 2;
                    return Tag::childless;
                }

                if (c == '>')
                {
                    ++input;
                    return Tag::open;
                }

                if (! isIdentifierChar (c))
                    return Tag::childless;

                input = findEndOfToken (input);
                skipNextWhiteSpace();

                if (readNextChar() != '=')
                    return Tag::childless;

                skipNextWhiteSpace();

                if (*input != '"' && *input != '\'')
                    return Tag::childless;

                readQuotedString();

                if (stopped())
                    return Tag::none;
            }
        }

        void readQuotedString()
        {
            const auto quote = readNextChar();

            while (! outOfData)
            {
                const auto c = readNextChar();

                if (c == quote)
                    break;

                --input;

                if (c == '&')
                {
                    readEntity();

                    if (stopped())
                        return;

                    continue;
                }

                for (;;)
                {
                    const auto character = *input;

                    if (character == quote)
                    {
                        ++input;
                        return;
                    }

                    if (character == '&')
                        break;

                    if (character == 0)
                    {
                        outOfData = true;
                        break;
                    }

                    ++input;
                }
            }
        }

        /** Moves past an entity as the parser does. Returns what it expands to where that may be
            more than one character: with no document type, an unknown entity stands for its own
            name, which may hold markup.
        */
        juce::String readEntity()
        {
            ++input;

            for (const auto* known : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                const auto length = (int) std::strlen (known);

                if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (known), length) == 0)
                {
                    input += length;
                    return {};
                }
            }

            if (*input == '#')
            {
                ++input;

                if (*input == 'x' || *input == 'X')
                {
                    ++input;
                    int numChars = 0;

                    while (input[0] != ';')
                    {
                        if (juce::CharacterFunctions::getHexDigitValue (input[0]) < 0 || ++numChars > 8)
                            break;

                        ++input;
                    }

                    // The parser steps over the character that ended the digits, even the end.
                    if (*input == 0)
                    {
                        unsafe = true;
                        return {};
                    }

                    ++input;
                }
                else if (input[0] >= '0' && input[0] <= '9')
                {
                    for (int numChars = 0;;)
                    {
                        const auto firstChar = input[0];

                        if (firstChar == 0)
                            return {};

                        if (firstChar == ';' || ++numChars > 12)
                            break;

                        ++input;
                    }

                    ++input;
                }

                return {};
            }

            const auto closingSemiColon = input.indexOf ((juce::juce_wchar) ';');

            if (closingSemiColon < 0)
            {
                outOfData = true;
                return {};
            }

            const juce::String name (input, (size_t) closingSemiColon);
            input += closingSemiColon + 1;
            return name;
        }

        void skipNextWhiteSpace()
        {
            for (;;)
            {
                input.incrementToEndOfWhitespace();

                if (input.isEmpty())
                {
                    outOfData = true;
                    break;
                }

                if (*input == '<')
                {
                    if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                    {
                        input += 4;

                        if (skipPast ("-->"))
                            continue;

                        break;
                    }

                    if (input[1] == '?')
                    {
                        input += 2;

                        if (skipPast ("?>"))
                            continue;

                        break;
                    }
                }

                break;
            }
        }

        /** Moves past the next `terminator`; false, and out of data, where there is none. */
        bool skipPast (const char* terminator)
        {
            const auto at = input.indexOf (juce::CharPointer_ASCII (terminator));

            if (at < 0)
            {
                outOfData = true;
                return false;
            }

            input += at + (int) std::strlen (terminator);
            return true;
        }

        juce::juce_wchar readNextChar() noexcept
        {
            const auto c = input.getAndAdvance();

            if (c == 0)
            {
                outOfData = true;
                --input;
            }

            return c;
        }

        /** Notes an element at this level; false, and the walk stopped, past the limit. */
        bool reachLevel (int level)
        {
            deepest = juce::jmax (deepest, level);
            return ! stopped();
        }

        bool stopped() const noexcept { return unsafe || deepest > SafeXml::maxDepth; }

        Pointer input;
        int deepest = 0;
        bool outOfData = false, inExpansion = false, unsafe = false;
    };
} // namespace

SafeXml::Scan SafeXml::scan (const juce::String& text)
{
    return NestingScan (text.getCharPointer()).scanDocument();
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::String& text)
{
    const auto result = scan (text);

    if (result.depth > maxDepth || ! result.readsSafely)
        return {};

    return juce::parseXML (text);
}
