#include "engine/ARPFilter.h"
#include "engine/FilterParams.h"
#include "engine/MS20Filter.h"
#include "engine/MoogFilter.h"
#include "engine/SEMFilter.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <random>

namespace
{
    constexpr double modelRate = 96000.0;   // the models run at twice a 48 kHz host rate
    constexpr int blockSize = 4096;

    // Per-sample settings that keep moving, as under modulation: the cutoff sweeps 20 Hz to 20 kHz
    // and back over one block, the resonance 0 to 1 at a different pace, the input is noise.
    struct Sweep
    {
        Sweep()
        {
            std::mt19937 rng (7);
            std::uniform_real_distribution<float> dist (-0.8f, 0.8f);

            for (size_t n = 0; n < (size_t) blockSize; ++n)
            {
                const auto phase = (float) n / (float) blockSize;
                const auto triangle = 1.0f - std::abs (2.0f * phase - 1.0f);
                input[n] = dist (rng);
                cutoffHz[n] = 20.0f * std::pow (1000.0f, triangle);
                resonance[n] = 0.5f - 0.5f * std::cos (6.2831855f * 3.0f * phase);
            }
        }

        std::array<float, blockSize> input {}, cutoffHz {}, resonance {};
    };

    const Sweep& sweep()
    {
        static const Sweep s;
        return s;
    }

    template <typename Model>
    void runModel (benchmark::State& state, FilterParams params, bool sweepMs20Cutoffs)
    {
        const auto& s = sweep();
        Model model;
        model.prepare (modelRate, blockSize);
        juce::ScopedNoDenormals noDenormals;

        for (auto _ : state)
        {
            float sum = 0.0f;

            for (size_t n = 0; n < (size_t) blockSize; ++n)
            {
                // The MS-20 ignores the main cutoff and is tuned by its own two cutoffs instead.
                if (sweepMs20Cutoffs)
                {
                    params.ms20HpHz = 0.1f * s.cutoffHz[n];
                    params.ms20LpHz = s.cutoffHz[n];
                }

                sum += model.process (s.input[n], s.cutoffHz[n], s.resonance[n], params);
            }

            benchmark::DoNotOptimize (sum);
        }

        // Shown as seconds per sample ("n" for nanoseconds).
        state.counters["per_sample"] = benchmark::Counter ((double) blockSize,
                                                           benchmark::Counter::kIsIterationInvariantRate
                                                               | benchmark::Counter::kInvert);
    }

    FilterParams ofType (int filterType)
    {
        FilterParams p;
        p.filterType = filterType;
        p.driveNorm = 0.5f;
        p.arpColor = 0.4f;
        return p;
    }

    void ARP (benchmark::State& state)   { runModel<ARPFilter> (state, ofType ((int) state.range (0)), false); }
    void Moog (benchmark::State& state)  { runModel<MoogFilter> (state, ofType ((int) state.range (0)), false); }

    void MS20Shared (benchmark::State& state)
    {
        runModel<MS20Filter> (state, ofType ((int) state.range (0)), true);
    }

    void MS20Split (benchmark::State& state)
    {
        auto p = ofType ((int) state.range (0));
        p.ms20ResMode = 1;
        p.ms20Character = 1;
        runModel<MS20Filter> (state, p, true);
    }

    // The SEM has no response type: its morph (0 low-pass, 0.5 notch, 1 high-pass) takes that role.
    void SEM (benchmark::State& state)
    {
        FilterParams p;
        p.semMorph = 0.5f * (float) state.range (0);
        p.semBpLevel = 0.3f;
        runModel<SEMFilter> (state, p, false);
    }
} // namespace

BENCHMARK (ARP)->ArgName ("type")->DenseRange (0, 2);
BENCHMARK (Moog)->ArgName ("type")->DenseRange (0, 2);
BENCHMARK (MS20Shared)->ArgName ("type")->DenseRange (0, 2);
BENCHMARK (MS20Split)->ArgName ("type")->DenseRange (0, 2);
BENCHMARK (SEM)->ArgName ("morph_x2")->DenseRange (0, 2);
