// What the walk before every parse of an outside document costs: for a preset as the plug-in
// writes it, beside the parse itself, and for the largest deep document a preset file may be,
// which the walk refuses without parsing.

#include "TestDocuments.h"
#include "engine/VelafonAudioProcessor.h"
#include "presets/SafeXml.h"

#include <benchmark/benchmark.h>

namespace
{
    juce::String presetText()
    {
        VelafonAudioProcessor processor;
        return processor.apvts.copyState().createXml()->toString();
    }

    void scanPreset (benchmark::State& state)
    {
        const auto text = presetText();

        for (auto _ : state)
            benchmark::DoNotOptimize (SafeXml::scan (text));

        state.SetBytesProcessed (state.iterations() * (int64_t) text.getNumBytesAsUTF8());
    }

    void parsePreset (benchmark::State& state)
    {
        const auto text = presetText();

        for (auto _ : state)
            benchmark::DoNotOptimize (juce::parseXML (text));

        state.SetBytesProcessed (state.iterations() * (int64_t) text.getNumBytesAsUTF8());
    }

    void refuseDeepDocument (benchmark::State& state)
    {
        const auto text = documents::parameterDocument (documents::crashingDepth);

        for (auto _ : state)
            benchmark::DoNotOptimize (SafeXml::parse (text));
    }
} // namespace

BENCHMARK (scanPreset)->Unit (benchmark::kMicrosecond);
BENCHMARK (parsePreset)->Unit (benchmark::kMicrosecond);
BENCHMARK (refuseDeepDocument)->Unit (benchmark::kMicrosecond);
