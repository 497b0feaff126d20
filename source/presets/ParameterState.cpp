#include "presets/ParameterState.h"

#include "presets/SafeFile.h"

#include <cmath>

namespace
{
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };
} // namespace

juce::ValueTree ParameterState::readFile (const juce::File& file)
{
    const auto content = SafeFile::read (file, maxFileBytes);

    if (! content.has_value())
        return {};

    // Parsed from text, not from the file, so that the parser opens no other file on its own.
    const auto xml = juce::parseXML (juce::String::createStringFromData (content->getData(), (int) content->getSize()));

    if (xml == nullptr)
        return {};

    return juce::ValueTree::fromXml (*xml);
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
