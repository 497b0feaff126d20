/*
 * Generates test signals and measures levels: a sine and seeded white noise, root mean square over
 * a window, a conversion to decibels, and a check that a buffer holds no infinities, NaNs or
 * subnormals.
 */
#include "Signals.h"

#include <cmath>

namespace signals
{
    juce::AudioBuffer<float> sine (int channels, int samples, double frequency, float amplitude, double sampleRate)
    {
        juce::AudioBuffer<float> buffer (channels, samples);

        for (int n = 0; n < samples; ++n)
        {
            // Phase starts at zero on sample 0; at 48000 Hz a 12000 Hz sine repeats every 4
            // samples.
            const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * n / sampleRate);

            for (int ch = 0; ch < channels; ++ch)
                buffer.setSample (ch, n, value);
        }

        return buffer;
    }

    juce::AudioBuffer<float> noise (int channels, int samples, float amplitude, juce::int64 seed)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        juce::Random random (seed);

        // Channels are filled one after another from the same generator, so each channel gets
        // different noise.
        for (int ch = 0; ch < channels; ++ch)
            for (int n = 0; n < samples; ++n)
                buffer.setSample (ch, n, amplitude * (2.0f * random.nextFloat() - 1.0f));

        return buffer;
    }

    double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int count)
    {
        double sum = 0.0;

        for (int n = start; n < start + count; ++n)
        {
            const double x = buffer.getSample (channel, n);
            sum += x * x;
        }

        // A count of zero gives 0 rather than dividing by zero.
        return count > 0 ? std::sqrt (sum / count) : 0.0;
    }

    double toDecibels (double gain)
    {
        // Gains at or below 1e-12 give -240 dB instead of minus infinity; a gain of 0.5 gives
        // about -6.02 dB.
        return 20.0 * std::log10 (std::max (gain, 1.0e-12));
    }

    bool allFiniteAndNormal (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
            {
                const auto x = buffer.getSample (ch, n);

                // Zero is FP_ZERO, not subnormal, so silence passes.
                if (! std::isfinite (x) || std::fpclassify (x) == FP_SUBNORMAL)
                    return false;
            }

        return true;
    }
} // namespace signals
