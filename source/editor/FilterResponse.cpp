/*
 * Turns filter settings into an approximate curve. magnitudeAt applies one closed-form magnitude
 * formula per model at a fixed 44.1 kHz, and decibelsAt converts it to decibels. curveIn samples
 * one frequency per pixel column on a 20 Hz to 20 kHz log axis and maps each level to a height
 * with proportionOfDecibels.
 */
#include "editor/FilterResponse.h"

#include <cmath>

namespace
{
    constexpr float referenceRate = 44100.0f;
    constexpr float twoPi = 6.2831855f;
    constexpr float maxCurveCutoff = 21609.0f;    // 0.49 of the reference rate

    float angularFrequency (float frequency)
    {
        return frequency * twoPi / referenceRate;
    }

    float curveCutoff (float frequency)
    {
        // The clamp keeps the ratios finite when a cutoff is zero or above 0.49 of the rate.
        return juce::jlimit (FilterResponse::minFrequency, maxCurveCutoff, frequency);
    }

    float logMinFrequency()
    {
        return std::log10 (FilterResponse::minFrequency);
    }

    float logSpan()
    {
        return std::log10 (FilterResponse::maxFrequency) - logMinFrequency();
    }
}

float FilterResponse::magnitudeAt (float frequency) const
{
    const auto q = resonance;
    const auto w = angularFrequency (frequency);

    if (model == 2)
    {
        const auto wh = angularFrequency (curveCutoff (hpCutoff));
        const auto wl = angularFrequency (curveCutoff (lpCutoff));
        const auto a = wh / juce::jmax (w, 0.001f);
        const auto b = w / juce::jmax (wl, 0.001f);
        // A one-pole high-pass and a one-pole low-pass, times a bump near lpCutoff that grows with
        // resonance.
        const auto peak = 1.0f + 4.0f * q * std::exp (-4.0f * (b - 1.0f) * (b - 1.0f));
        return peak * (1.0f / std::sqrt (1.0f + a * a)) * (1.0f / std::sqrt (1.0f + b * b));
    }

    const auto r = w / angularFrequency (curveCutoff (cutoff));

    if (model == 1)
    {
        const auto pole = 1.0f / std::sqrt (1.0f + r * r);
        const auto peak = 1.0f + 6.0f * q * std::exp (-3.0f * (r - 1.0f) * (r - 1.0f));
        // Four poles give -12 dB at the cutoff before the resonant peak; the last factor lowers
        // the passband as resonance rises.
        return pole * pole * pole * pole * peak * (1.0f - 0.7f * q);
    }

    // At the cutoff, r = 1, the notch term is 0 and the magnitude is 1 / (2 - 1.95q): -6 dB at q =
    // 0 and about +26 dB at q = 1.
    const auto damping = (2.0f - 1.95f * q) * r;
    const auto notch = 1.0f - r * r;
    const auto squared = damping * damping + notch * notch;

    if (model == 0)
        return 1.0f / juce::jmax (std::sqrt (squared), 0.001f);

    const auto d = std::sqrt (juce::jmax (squared, 0.000001f));
    // SEM crossfades a low-pass, 1 / d, into a high-pass, r² / d, as morph rises.
    return (1.0f - morph) / d + morph * r * r / d;
}

float FilterResponse::decibelsAt (float frequency) const
{
    return 20.0f * std::log10 (juce::jmax (magnitudeAt (frequency), 0.0001f));
}

juce::Path FilterResponse::curveIn (juce::Rectangle<float> area) const
{
    juce::Path curve;
    const auto points = (int) area.getWidth();

    for (int i = 0; i < points; ++i)
    {
        const auto frequency = std::pow (10.0f, logMinFrequency() + ((float) i / area.getWidth()) * logSpan());
        const juce::Point<float> point (area.getX() + (float) i,
                                        area.getY() + area.getHeight() * proportionOfDecibels (decibelsAt (frequency)));

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    return curve;
}

float FilterResponse::proportionOfDecibels (float decibels)
{
    // +30 dB maps to the top (0) and -30 dB to the bottom (1).
    return juce::jlimit (0.0f, 1.0f, 0.5f - decibels / 60.0f);
}

float FilterResponse::xOfFrequency (float frequency, juce::Rectangle<float> area)
{
    const auto f = juce::jlimit (minFrequency, maxFrequency, frequency);
    return area.getX() + area.getWidth() * (std::log10 (f) - logMinFrequency()) / logSpan();
}
