#include "presets/ParameterState.h"

#include "presets/SafeFile.h"
#include "presets/SafeXml.h"

#include <cmath>

namespace
{
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    // AudioProcessor::copyXmlToBinary's magic number, the bytes "VC2!".
    constexpr juce::uint32 binaryXmlMagic = 0x21324356;

    juce::ValueTree treeOf (const juce::String& text)
    {
        const auto xml = SafeXml::parse (text);

        if (xml == nullptr)
            return {};

        return juce::ValueTree::fromXml (*xml);
    }
} // namespace

juce::ValueTree ParameterState::readFile (const juce::File& file)
{
    const auto content = SafeFile::read (file, maxFileBytes);

    if (! content.has_value())
        return {};

    // Parsed from text, not from the file, so that the parser opens no other file on its own.
    return treeOf (juce::String::createStringFromData (content->getData(), (int) content->getSize()));
}

juce::ValueTree ParameterState::readChunk (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return {};

    return treeOf (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length)));
}

bool ParameterState::writeFile (const juce::ValueTree& state, const juce::File& file)
{
    const auto xml = state.createXml();

    if (xml == nullptr)
        return false;

    const auto text = xml->toString (juce::XmlElement::TextFormat());
    return SafeFile::replace (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void ParameterState::replace (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree state)
{
    for (auto child : state)
    {
        if (! child.hasProperty (valueProperty))
            continue;

        // Read as the parameter tree reads it, so that exactly the texts it would take as NaN or
        // infinity are caught.
        if (std::isfinite ((double) child.getProperty (valueProperty)))
            continue;

        if (auto* parameter = apvts.getParameter (child.getProperty (idProperty).toString()))
            child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
    }

    apvts.replaceState (state);
}
