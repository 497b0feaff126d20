/*
 * Tests SafeXml's pre-parse scan, which reports a document's element depth and whether
 * juce::parseXML can read it without trouble. A fixed table of tricky inputs pins the exact depth
 * and safety flag for each one. Random, partly damaged documents check that scan agrees with the
 * depth of the tree juce::parseXML builds. For every input, SafeXml::parse must return null when
 * scan rejects it, and otherwise match juce::parseXML exactly.
 */
#include "TestDocuments.h"
#include "presets/SafeXml.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using documents::nested;
    using documents::repeated;

    // Any document deeper than the limit scans as tooDeep, one past it, even when it nests a
    // hundred thousand deep, so the scan stops counting there.
    constexpr int limit = SafeXml::maxDepth;
    constexpr int tooDeep = limit + 1;

    /** Element depth of a parsed document, text elements not counted. */
    int depthOf (const juce::XmlElement& element)
    {
        // Text nodes add no level, so "<a>hi</a>" has depth 1.
        if (element.isTextElement())
            return 0;

        int deepest = 0;

        for (auto* child : element.getChildIterator())
            deepest = juce::jmax (deepest, depthOf (*child));

        // One level for this element on top of its deepest child: for "<a><b/></a>", b gives 1 and
        // a gives 2.
        return deepest + 1;
    }

    juce::String textOf (const std::unique_ptr<juce::XmlElement>& xml)
    {
        // Shows a null result as "(none)", so two nulls compare equal and a failure prints
        // readably.
        return xml == nullptr ? juce::String ("(none)") : xml->toString();
    }

    /** An element whose attribute values hold what would close elements, were they markup. */
    const juce::String trickyOpen = "<a x=\"/></a>\" y='<b><c>' z=\"'\">";
} // namespace

TEST (SafeXml, CountsTheNestingTheParserWillRecurseIntoAndRefusesWhatItMishandles)
{
    struct Case
    {
        const char* what;
        juce::String text;
        int depth;
        // True by default; only the last four cases, which the parser mishandles at any depth, set
        // it false.
        bool readsSafely = true;
    };

    const Case cases[] {
        { "a preset as written",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n  <PARAM id=\"cutoff\" value=\"1000.0\"/>\r\n</PARAMETERS>\r\n", 2 },
        { "empty text", "", 0 },
        { "no element", "just words", 0 },
        { "one empty element", "<a/>", 1 },
        { "at the limit", nested (limit), limit },
        { "one past the limit", nested (limit + 1), tooDeep },
        { "a hundred thousand deep", nested (documents::crashingDepth), tooDeep },
        { "opened and never closed", repeated ("<a>", limit + 1), tooDeep },
        { "close tags for other names still close", repeated ("<a>", limit) + "</b></c><d/>" + repeated ("</a>", limit), limit },
        { "'/>' and '<' in attribute values, at the limit", nested (limit, trickyOpen), limit },
        { "'/>' and '<' in attribute values, past the limit", nested (limit + 1, trickyOpen), tooDeep },
        { "an entity in a value reaches past quotes and '>'", "<r a=\"&x\"/><b/><c/>;\">" + nested (limit) + "</r>", tooDeep },
        { "markup in comments, CDATA, instructions and the declaration",
          "<?xml version=\"1.0\"?><!-- <a><a> --><r><!-- <a></a></a> --><![CDATA[<a><a></a>]]><?p <a><a>?><b/></r>", 2 },
        { "a close tag in a comment closes nothing", nested (limit + 1, "<a><!-- </a> -->"), tooDeep },

        // After an error the parser goes on reading the rest as the parent's content.
        { "after a stray quote in a tag", "<r><a \"/>" + nested (limit - 1) + "</r>", limit },
        { "after a value without quotes", "<r><a x=y>" + nested (limit - 1) + "</r>", limit },
        { "after a tag without a name, which also ends its parent", "<r><s>< >" + nested (limit - 1) + "</s></r>", limit },

        { "an unknown entity stands for its name, markup included, at the limit", "<r>&" + repeated ("<a>", limit - 1) + ";</r>", limit },
        { "an unknown entity stands for its name, markup included, past the limit", "<r>&" + repeated ("<a>", limit) + ";</r>", tooDeep },
        { "a decimal reference cut off by the end", "<r>&#4", 1 },

        // Mishandled at any depth.
        { "a document type, whose entities expand without end", "<!DOCTYPE r [<!ENTITY e \"x&e;\">]><r>&e;</r>", 0, false },
        { "a hexadecimal reference cut off by the end", "<r>&#x4", 1, false },
        { "text after an instruction, read for ever", "<r><b/><?p?>x</r>", 2, false },
        { "text between instructions in an entity", "<r>&<a><?p?>x;</r>", 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto scan = SafeXml::scan (c.text);
        EXPECT_EQ (scan.depth, c.depth);
        EXPECT_EQ (scan.readsSafely, c.readsSafely);

        // A rejected document must give null from parse; an accepted one must give the same text
        // as juce::parseXML, which may itself be null.
        if (c.depth > limit || ! c.readsSafely)
            EXPECT_EQ (SafeXml::parse (c.text), nullptr);
        else
            EXPECT_EQ (textOf (SafeXml::parse (c.text)), textOf (juce::parseXML (c.text)));
    }
}

TEST (SafeXml, AgreesWithTheParserOnEveryRandomDocumentItParses)
{
    // Documents built from the pieces that change how the parser reads markup, then some of them
    // damaged by a deleted or inserted character, which sends the parser down its error paths.
    juce::Random random (18);

    const char* values[] { "/>", "<b>", "</a>", "&lt;", "&amp;", "it's", "&#60;", "&#x3c;", "&x<y;", "" };
    const char* names[] { "a", "b", "PARAM", "x.y", "_" };

    std::function<juce::String (int)> element = [&] (int level)
    {
        const juce::String name = names[random.nextInt (juce::numElementsInArray (names))];
        juce::String text = "<" + name;

        for (int i = random.nextInt (3); --i >= 0;)
        {
            const juce::String value = values[random.nextInt (juce::numElementsInArray (values))];
            // The single-quoted form turns quotes inside the value into double quotes, so "it's"
            // becomes it"s and cannot end the attribute early.
            text << " v" << i << (random.nextBool() ? "=\"" + value + "\"" : " = '" + value.replace ("'", "\"") + "'");
        }

        // Nesting stops past level 6, so an undamaged document is at most 7 elements deep; the
        // rest of the time one element in four is self-closing.
        if (level > 6 || random.nextInt (4) == 0)
            return text + (random.nextBool() ? "/>" : " />");

        text << ">";

        for (int i = random.nextInt (4); --i >= 0;)
        {
            switch (random.nextInt (8))
            {
                case 0:  text << "words &lt; &#x3c;"; break;
                case 1:  text << "<!-- <a> </" << name << "> -->"; break;
                case 2:  text << "<![CDATA[<a></a>]]>"; break;
                case 3:  text << "<?p <a>?>"; break;
                // Puts an element's markup, cut at its first ';', inside an entity reference, so
                // the parser has to read markup within an entity name.
                case 4:  text << "&" << element (level + 1).upToFirstOccurrenceOf (";", false, false) << ";"; break;
                case 5:  text << "\r\n  "; break;
                default: text << element (level + 1); break;
            }
        }

        return text + "</" + name + ">";
    };

    const char* damage[] { "<", ">", "/", "\"", "'", "&", ";", "=", "!", "?", "-", "]" };
    int parsed = 0, unsafe = 0;

    for (int i = 0; i < 3000; ++i)
    {
        auto text = element (1);

        // Odd documents lose one character at a random position or gain one from the damage list
        // there, which sends the parser down its error paths.
        if (i % 2 == 1)
        {
            const auto at = random.nextInt (text.length());
            text = random.nextBool() ? text.replaceSection (at, 1, {})
                                     : text.replaceSection (at, 0, damage[random.nextInt (juce::numElementsInArray (damage))]);
        }

        SCOPED_TRACE (text);
        const auto scan = SafeXml::scan (text);
        ASSERT_LE (scan.depth, limit);

        // The parser would never come back from what the walk finds unsafe.
        if (! scan.readsSafely)
        {
            ++unsafe;
            continue;
        }

        // Only documents that juce::parseXML accepts have a tree whose depth can be checked
        // against the scan.
        if (const auto xml = juce::parseXML (text))
        {
            ++parsed;
            ASSERT_EQ (scan.depth, depthOf (*xml));
        }
    }

    // Most of the damaged documents still parse: the parser reads on after much that is wrong.
    EXPECT_GT (parsed, 2000);
    // At least one document must scan as unsafe, so the skip path above is actually exercised.
    EXPECT_GT (unsafe, 0);
}
