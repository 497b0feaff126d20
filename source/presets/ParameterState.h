#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The parameter tree as a document: the framework's XML form of the tree, the body of every
    preset file and of the host state. Documents from outside are parsed only when they are
    shallow enough for the framework's parser (SafeXml); a deeper one reads as one that
    does not parse.
*/
struct ParameterState
{
    /** A preset file is about 2.4 KB; a file far past that is no preset and is not read. */
    static constexpr size_t maxFileBytes = 1024 * 1024;

    /** The tree a preset file holds; an invalid tree when the path holds no regular file, the
        file is too large or its text is not well-formed XML.
    */
    static juce::ValueTree readFile (const juce::File& file);

    /** The tree a host state chunk holds, in the framework's binary XML form (read as
        AudioProcessor::getXmlFromBinary reads it); an invalid tree when the data holds no such
        form or its text is not well-formed XML.
    */
    static juce::ValueTree readChunk (const void* data, int sizeInBytes);

    /** Writes the tree as an XML document with the default text options, replacing the file
        whole. False, with the file as it was, when nothing could be written.
    */
    static bool writeFile (const juce::ValueTree& state, const juce::File& file);

    /** Makes the tree the parameter state. A "value" that is no finite number is replaced by the
        parameter's default first: the parameter's range clamp would let a NaN through.
    */
    static void replace (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree state);
};
