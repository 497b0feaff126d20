#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Test signals and level measurements shared by the DSP and host tests. */
namespace signals
{
    /** A sine of the given frequency and peak amplitude on every channel. */
    juce::AudioBuffer<float> sine (int channels, int samples, double frequency, float amplitude, double sampleRate);

    /** Uniform white noise in -amplitude..amplitude, the same on every run for a given seed. */
    juce::AudioBuffer<float> noise (int channels, int samples, float amplitude, juce::int64 seed = 1);

    /** Root mean square of one channel over a range of samples. */
    double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int count);

    double toDecibels (double gain);

    /** True when every sample is finite and none is subnormal. */
    bool allFiniteAndNormal (const juce::AudioBuffer<float>& buffer);
} // namespace signals
