/*
 * Helpers for the filter model tests: the four models with display names and a factory, seeded
 * uniform noise, a sample-by-sample runner and a steady-state gain meter. A model from makeModel
 * can be fed to run or measureGain; measureGain calls prepare itself before driving the model with
 * a sine.
 */
#pragma once

#include "engine/ARPFilter.h"
#include "engine/ChoiceCodes.h"
#include "engine/FilterParams.h"
#include "engine/MS20Filter.h"
#include "engine/MoogFilter.h"
#include "engine/SEMFilter.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

/** Signals and measurements shared by the filter model tests. */
namespace filtertest
{
    // Looping over this array runs a test once per model; modelName and makeModel handle the same
    // four values.
    constexpr FilterModelType allModels[] { FilterModelType::ARP, FilterModelType::Moog,
                                            FilterModelType::MS20, FilterModelType::SEM };

    inline const char* modelName (FilterModelType model)
    {
        switch (model)
        {
            case FilterModelType::ARP:  return "ARP";
            case FilterModelType::Moog: return "Moog";
            case FilterModelType::MS20: return "MS-20";
            case FilterModelType::SEM:  return "SEM";
        }

        return "?";
    }

    inline std::unique_ptr<FilterModelBase> makeModel (FilterModelType model)
    {
        switch (model)
        {
            case FilterModelType::ARP:  return std::make_unique<ARPFilter>();
            case FilterModelType::Moog: return std::make_unique<MoogFilter>();
            case FilterModelType::MS20: return std::make_unique<MS20Filter>();
            case FilterModelType::SEM:  return std::make_unique<SEMFilter>();
        }

        // An empty pointer, which is null, comes back for a value that no case matches.
        return {};
    }

    inline std::vector<float> noise (int numSamples, float amplitude, unsigned seed = 1)
    {
        // The fixed seed, 1 unless one is given, makes equal arguments give equal samples, so runs
        // can be compared.
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-amplitude, amplitude);
        std::vector<float> out ((size_t) numSamples);

        for (auto& x : out)
            x = dist (rng);

        return out;
    }

    inline std::vector<float> run (FilterModelBase& model, const std::vector<float>& input,
                                   float cutoffHz, float resonance, const FilterParams& params)
    {
        std::vector<float> out;
        out.reserve (input.size());

        // Cutoff and resonance stay fixed for the whole buffer, while the model's state carries
        // from sample to sample.
        for (auto x : input)
            out.push_back (model.process (x, cutoffHz, resonance, params));

        return out;
    }

    /** Steady-state gain at one frequency: a sine is run until the filter has settled, then
        correlated over whole periods. The sample rate must hold a whole number of periods.
    */
    inline double measureGain (FilterModelBase& model, double sampleRate, double frequency,
                               float cutoffHz, float resonance, const FilterParams& params,
                               double amplitude = 1.0e-3)
    {
        // The sine played has frequency sampleRate / periodSamples, so a frequency that does not
        // divide the rate is rounded; at 48000 Hz and 1000 Hz a period is 48 samples.
        const auto periodSamples = (int) std::lround (sampleRate / frequency);
        const auto settleSamples = (int) (0.25 * sampleRate);
        // About 0.1 s of whole periods, at least one: 1000 Hz gives 100 periods, so 4800 samples
        // after a 12000-sample settle at 48000 Hz.
        const auto periods = std::max (1, (int) (0.1 * frequency));
        const auto measureSamples = periods * periodSamples;
        const auto w = 2.0 * 3.14159265358979323846 / periodSamples;

        model.prepare (sampleRate, 512);

        for (int n = 0; n < settleSamples; ++n)
            model.process ((float) (amplitude * std::sin (w * n)), cutoffHz, resonance, params);

        double re = 0.0, im = 0.0;

        for (int n = settleSamples; n < settleSamples + measureSamples; ++n)
        {
            const auto y = (double) model.process ((float) (amplitude * std::sin (w * n)), cutoffHz, resonance, params);
            re += y * std::sin (w * n);
            im += y * std::cos (w * n);
        }

        // An output G*A*sin(w n + phi) over N samples of whole periods correlates to a magnitude
        // of G*A*N/2, so doubling and dividing by N*A leaves the gain G, whatever phi is.
        return 2.0 * std::sqrt (re * re + im * im) / (measureSamples * amplitude);
    }
} // namespace filtertest
