/*
 * Checks the models' frequency responses against closed-form transfer functions. For each model a
 * function builds the small-signal response of its difference equations in z^-1 = e^(-j 2 pi f /
 * rate), and theory picks one. The first test compares that response in decibels with the gain
 * measureGain reports for a fresh model at 96000 Hz. Further tests check textbook levels at the
 * cutoff, the DC level that a constant input settles to through the ladders' saturated feedback
 * (found by bisection in settledLevel), the ARP colour's ratio to the plain low-pass, and whether
 * the Moog keeps ringing after a kick.
 */
#include "FilterTesting.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <functional>

using namespace filtertest;

namespace
{
    using Complex = std::complex<double>;
    constexpr double pi = 3.14159265358979323846;
    constexpr double rate = 96000.0;    // the models run at twice a 48 kHz host rate

    // Restates the models' clamp: below 20 Hz gives 20 Hz, and above 0.49 x rate gives that limit.
    // For example, 50000 Hz at 96000 Hz becomes 47040 Hz.
    double limitCutoff (double cutoffHz, double sampleRate)
    {
        return cutoffHz < 20.0 ? 20.0 : std::min (0.49 * sampleRate, cutoffHz);
    }

    // y[n] = y[n-1] + g (x[n] - y[n-1])
    Complex onePole (double g, Complex zInv)
    {
        // Derived from Y = (1 - g) z^-1 Y + g X. At DC (z^-1 = 1) the gain is exactly 1 for any g,
        // and g = 1 passes the input straight through.
        return g / (1.0 - (1.0 - g) * zInv);
    }

    /*  Small-signal responses (tanh x ~ x) of the four models' difference equations. */

    Complex moogResponse (const FilterParams& p, double cutoffHz, double resonance, double f)
    {
        // k grows with resonance and drive. Resonance 0.5 gives (0.35 + 3.6) x 0.5 = 1.975,
        // resonance 1 gives 4.3, and full drive multiplies either by 1.12.
        const auto k = ((0.7 * resonance + 3.6) * resonance) * (0.12 * p.driveNorm + 1.0);
        // The tuning is raised by up to 9 % as k reaches 4.3, then clamped again to 0.49 x rate.
        const auto fc = std::min (0.49 * rate, limitCutoff (cutoffHz, rate) * ((k / 4.3) * 0.09 + 1.0));
        const auto zInv = std::polar (1.0, -2.0 * pi * f / rate);
        // Each of the four stages is the one-pole above with g = 1 - exp(-2 pi fc / rate). h4 is
        // the cascade of all four stages and h2 the first two.
        const auto h = onePole (1.0 - std::exp (-2.0 * pi * fc / rate), zInv);
        const auto h2 = h * h, h4 = h2 * h2;

        // The ladder's input per unit input, with the feedback from the mean of the last two outputs.
        const auto u = 1.0 / (1.0 + k * h4 * (zInv + zInv * zInv) * 0.5);

        switch (p.filterType)
        {
            // Type 2 is the input less the ladder output, and type 1 is the second stage less the
            // fourth. The compensated low-pass adds back 0.5 x resonance of the type 2 response,
            // which vanishes at resonance 0.
            case 2:  return 1.0 - h4 * u;
            case 1:  return (h2 - h4) * u;
            default: return p.moogCompensate ? (1.0 - h4 * u) * (0.5 * resonance) + h4 * u : h4 * u;
        }
    }

    Complex arpResponse (const FilterParams& p, double cutoffHz, double resonance, double f)
    {
        // Each integrator gains tan (pi fc / rate) times the drive gain in front of its saturator.
        const auto G = std::tan (pi * limitCutoff (cutoffHz, rate) / rate) * (2.0 * p.driveNorm + 1.0) * 1.5;
        // Resonance 0 gives damping 2 and resonance 1 gives 0.03. At drive 0 the integrator gain G
        // is 1.5 tan (pi fc / rate), and full drive triples it.
        const auto damping = 2.0 - 1.97 * resonance;
        const auto k = 1.0 + 3.0 * resonance;  // s2 plus its resonance term tanh (3 r s2)
        const auto zInv = std::polar (1.0, -2.0 * pi * f / rate);
        // d = 1 - z^-1; dividing by d is one integration step, so bp and lp1 are the high-pass
        // integrated once and twice.
        const auto d = 1.0 - zInv;

        const auto hp = d * d / (d * d + damping * G * zInv * d + k * G * G * zInv);
        const auto bp = G * hp / d;
        const auto lp1 = G * bp / d;
        // lp1 then passes a second two-pole stage whose damping and feedback terms are both 1,
        // giving the low-pass output.
        const auto lp = lp1 * G * G / (d * d + G * zInv * d + G * G * zInv);

        // Colour 1 gives a = 0.9, colour 0 gives 0.5 and colour -1 gives 0.1; the clamp keeps a
        // between 0.01 and 0.99.
        const auto a = std::clamp (p.arpColor * 0.4 + 0.5, 0.01, 0.99);
        const auto tilt = lp * onePole (a, zInv);

        switch (p.filterType)
        {
            case 2:  return hp;
            case 1:  return bp;
            // At DC the tilt equals lp, so the colour changes the response only away from DC, and
            // colour 0 returns lp itself.
            default: return (lp - tilt) * (double) p.arpColor + lp;
        }
    }

    Complex ms20Response (const FilterParams& p, double resonance, double f)
    {
        // Each MS-20 one-pole coefficient is the tangent of the clamped cutoff, capped at 0.99.
        const auto coefficient = [] (double hz) { return std::min (0.99, std::tan (pi * limitCutoff (hz, rate) / rate)); };
        const auto later = p.ms20Character == 1;
        // Compared with Early, the Later character raises the feedback scale from 4.5 to 5.5,
        // doubles both drive factors and scales the low-pass output by 1.08.
        const auto kScale = later ? 5.5 : 4.5;
        const auto satLp = later ? 1.2 : 0.6;
        const auto satHp = later ? 1.6 : 0.8;
        // Early character at resonance 0.3 gives kh = 4.5 x 0.5 x 0.3 = 0.675.
        const auto kh = kScale * 0.5 * resonance;

        const auto zInv = std::polar (1.0, -2.0 * pi * f / rate);
        const auto hpState = onePole (coefficient (p.ms20HpHz) * (satHp * p.driveNorm + 1.0), zInv);
        const auto lpStage = onePole (coefficient (p.ms20LpHz) * (satLp * p.driveNorm + 1.0), zInv);
        // Type 0 feeds the input straight to the low-pass stage. The other types feed it the input
        // less the high-pass stage's state.
        const auto toLowPass = p.filterType == 0 ? Complex (1.0) : 1.0 - hpState;

        Complex x, lp;

        if (p.ms20ResMode == 0)
        {
            // x = input - r kScale lp[n-1]
            x = 1.0 / (1.0 + resonance * kScale * zInv * toLowPass * lpStage);
            lp = toLowPass * lpStage * x;
        }
        else
        {
            // x = input - kh (input - hp[n-1]), and the second stage subtracts kh lp[n-1]
            x = (1.0 - kh) / (1.0 - kh * zInv * hpState);
            lp = lpStage * toLowPass * x / (1.0 + kh * zInv * lpStage);
        }

        // The type 2 output is taken before the low-pass stage, so it carries neither the 1.08
        // scale nor the second-stage feedback.
        if (p.filterType == 2)
            return (1.0 - hpState) * x;

        return later ? 1.08 * lp : lp;
    }

    Complex semResponse (const FilterParams& p, double cutoffHz, double resonance, double f)
    {
        // Spread multiplies the cutoff before the clamp. filterType and driveNorm are not read.
        const auto g = std::tan (pi * limitCutoff (cutoffHz * p.spread, rate) / rate);
        const auto damping = 2.0 - 1.97 * resonance;
        const auto zInv = std::polar (1.0, -2.0 * pi * f / rate);

        // Each integrator stores c (its value + g x its input), c being the slope 1.3 x 0.769 of its
        // saturator, so s1 = p hp and s2 = p bp with p = 2 c g / (1 - c z^-1).
        const auto integrator = 2.0 * 1.3 * 0.769 * g / (1.0 - 1.3 * 0.769 * zInv);
        const auto s2PerHp = integrator * (g + zInv * integrator);
        // a = 1 / (g^2 + g damping + 1) is the normalising factor of the state-variable high-pass
        // solve.
        const auto a = 1.0 / (g * g + g * damping + 1.0);

        const auto hp = a / (1.0 + a * ((g + damping) * zInv * integrator + zInv * s2PerHp));
        const auto bp = g * hp + zInv * integrator * hp;
        const auto lp = g * bp + zInv * s2PerHp * hp;
        // The notch cancels at the cutoff, where lp = 1 / (j damping) and hp = -1 / (j damping)
        // are equal and opposite.
        const auto notch = lp + hp;
        const double m = p.semMorph;

        // Morph 0 is low-pass, 0.5 is notch and 1 is high-pass, with linear crossfades between
        // them. For example, 0.25 gives 0.5 lp + 0.5 notch = lp + hp / 2.
        const auto mix = m < 0.5 ? (1.0 - 2.0 * m) * lp + 2.0 * m * notch
                                 : (1.0 - (m - 0.5) * 2.0) * notch + (m - 0.5) * 2.0 * hp;
        return bp * (double) p.semBpLevel + mix;
    }

    Complex theory (FilterModelType model, const FilterParams& p, double cutoffHz, double resonance, double f)
    {
        switch (model)
        {
            case FilterModelType::ARP:  return arpResponse (p, cutoffHz, resonance, f);
            case FilterModelType::Moog: return moogResponse (p, cutoffHz, resonance, f);
            case FilterModelType::MS20: return ms20Response (p, resonance, f);
            case FilterModelType::SEM:  return semResponse (p, cutoffHz, resonance, f);
        }

        // Reached only for a value outside the four listed models, giving a zero response.
        return {};
    }

    FilterParams withType (int type)
    {
        FilterParams p;
        p.filterType = type;
        // The MS-20 reads these two cutoffs instead of the 2000 Hz cutoff passed to the other
        // models.
        p.ms20HpHz = 500.0f;
        p.ms20LpHz = 2000.0f;
        return p;
    }

    double gainDb (FilterModelType model, const FilterParams& p, float cutoffHz, float resonance, double f)
    {
        // A new model for each frequency, so every measurement starts from the same state.
        auto m = makeModel (model);
        return signals::toDecibels (measureGain (*m, rate, f, cutoffHz, resonance, p));
    }

    // Solves s + tanh (k s) = x: a settled ladder's output is its input less the saturated feedback.
    double settledLevel (double k, double x)
    {
        // The bracket always holds the root. tanh lies in (-1, 1), so the left side is below x at
        // lo and above x at hi. For k >= 0 it also rises with s, so there is exactly one root.
        double lo = -std::abs (x) - 1.0, hi = std::abs (x) + 1.0;

        // 200 halvings shrink the bracket far below double precision.
        for (int i = 0; i < 200; ++i)
        {
            // Where the left side at mid is below x, the root lies above mid, so lo moves up;
            // otherwise hi moves down.
            const auto mid = 0.5 * (lo + hi);
            (mid + std::tanh (k * mid) < x ? lo : hi) = mid;
        }

        return 0.5 * (lo + hi);
    }
} // namespace

TEST (FilterResponseTest, SmallSignalResponseFollowsTheDifferenceEquations)
{
    struct Case
    {
        const char* label;
        FilterModelType model;
        FilterParams params;
        float resonance;
    };

    // set starts from withType and applies one change, so each case differs from the plain type
    // only in the fields its label names.
    const auto set = [] (int type, auto change) { auto p = withType (type); change (p); return p; };
    constexpr auto arp = FilterModelType::ARP, moog = FilterModelType::Moog,
                   ms20 = FilterModelType::MS20, sem = FilterModelType::SEM;

    const Case cases[] {
        { "LP",                      arp,  withType (0), 0.0f },
        { "BP",                      arp,  withType (1), 0.0f },
        { "HP",                      arp,  withType (2), 0.0f },
        { "LP resonant",             arp,  withType (0), 0.5f },
        { "BP resonant, driven",     arp,  set (1, [] (FilterParams& p) { p.driveNorm = 0.5f; }), 0.5f },
        { "HP resonant",             arp,  withType (2), 0.7f },
        { "LP colour 0.7",           arp,  set (0, [] (FilterParams& p) { p.arpColor = 0.7f; }), 0.3f },
        { "LP colour -0.6",          arp,  set (0, [] (FilterParams& p) { p.arpColor = -0.6f; }), 0.3f },
        { "LP",                      moog, withType (0), 0.0f },
        { "BP",                      moog, withType (1), 0.0f },
        { "HP",                      moog, withType (2), 0.0f },
        { "LP resonant",             moog, withType (0), 0.5f },
        { "LP resonant, compensated", moog, set (0, [] (FilterParams& p) { p.moogCompensate = true; }), 0.5f },
        { "BP resonant",             moog, withType (1), 0.6f },
        { "HP resonant, driven",     moog, set (2, [] (FilterParams& p) { p.driveNorm = 1.0f; }), 0.5f },
        { "Early LP",                ms20, withType (0), 0.0f },
        { "Early BP",                ms20, withType (1), 0.0f },
        { "Early HP",                ms20, withType (2), 0.0f },
        { "Later LP",                ms20, set (0, [] (FilterParams& p) { p.ms20Character = 1; }), 0.0f },
        { "Early LP driven",         ms20, set (0, [] (FilterParams& p) { p.driveNorm = 0.5f; }), 0.0f },
        { "Shared LP",               ms20, withType (0), 0.5f },
        { "Shared BP, Later",        ms20, set (1, [] (FilterParams& p) { p.ms20Character = 1; }), 0.5f },
        { "Shared HP",               ms20, withType (2), 0.5f },
        { "Split LP",                ms20, set (0, [] (FilterParams& p) { p.ms20ResMode = 1; }), 0.3f },
        { "Split BP, driven",        ms20, set (1, [] (FilterParams& p) { p.ms20ResMode = 1; p.driveNorm = 0.5f; }), 0.3f },
        { "Split HP",                ms20, set (2, [] (FilterParams& p) { p.ms20ResMode = 1; }), 0.3f },
        { "LP",                      sem,  withType (0), 0.0f },
        { "morph 0.25",              sem,  set (0, [] (FilterParams& p) { p.semMorph = 0.25f; }), 0.0f },
        { "notch plus band-pass",    sem,  set (0, [] (FilterParams& p) { p.semMorph = 0.5f; p.semBpLevel = 0.2f; }), 0.0f },
        { "morph 0.75",              sem,  set (0, [] (FilterParams& p) { p.semMorph = 0.75f; }), 0.3f },
        { "HP resonant",             sem,  set (0, [] (FilterParams& p) { p.semMorph = 1.0f; }), 0.5f },
        { "LP plus band-pass",       sem,  set (0, [] (FilterParams& p) { p.semBpLevel = 1.0f; }), 0.5f },
        { "LP, spread 1.015",        sem,  set (0, [] (FilterParams& p) { p.spread = 1.015f; }), 0.0f },
        { "type and drive ignored",  sem,  set (2, [] (FilterParams& p) { p.driveNorm = 1.0f; }), 0.0f },
    };

    // Each case is checked at six frequencies, from a quarter of this cutoff to four times it,
    // within 0.01 dB.
    constexpr float cutoff = 2000.0f;

    for (const auto& c : cases)
    {
        for (double f : { 500.0, 1000.0, 2000.0, 3000.0, 4000.0, 8000.0 })
        {
            const auto expected = signals::toDecibels (std::abs (theory (c.model, c.params, cutoff, c.resonance, f)));
            EXPECT_NEAR (gainDb (c.model, c.params, cutoff, c.resonance, f), expected, 0.01)
                << modelName (c.model) << " " << c.label << " at " << f << " Hz";
        }
    }
}

TEST (FilterResponseTest, LevelsAtTheCutoffMatchTheTextbook)
{
    struct Case
    {
        const char* label;
        FilterModelType model;
        float semMorph, semBpLevel, resonance, cutoffHz;
        double expectedDb, tolerance;
    };

    // For SEM LP + BP, (1 + s) / (s + 1)^2 = 1 / (s + 1), and |1 / (1 + j)| = 0.707 gives -3.01
    // dB. Morph 0.25 gives lp + hp / 2 = 1 / (2j) - 1 / (4j), magnitude 1/4, which is -12.04 dB.
    const Case cases[] {
        // Q 0.5 state-variable filter: low-pass and high-pass are both 1/2 at the cutoff. The SEM's
    // integrators have a slope of 0.9997, not 1, which moves these levels by less than 0.04 dB.
        { "SEM LP",                FilterModelType::SEM,  0.0f,  0.0f, 0.0f, 4000.0f,  -6.02, 0.05 },
        { "SEM HP",                FilterModelType::SEM,  1.0f,  0.0f, 0.0f, 4000.0f,  -6.02, 0.05 },
        { "SEM LP + BP = 1/(s+1)", FilterModelType::SEM,  0.0f,  1.0f, 0.0f, 4000.0f,  -3.01, 0.05 },
        { "SEM LP + HP/2",         FilterModelType::SEM,  0.25f, 0.0f, 0.0f, 4000.0f, -12.04, 0.05 },
        // Resonance 0.9: damping 2 - 1.97 x 0.9 = 0.227, so the peak is 1/0.227.
        { "SEM LP resonant",       FilterModelType::SEM,  0.0f,  0.0f, 0.9f, 12000.0f, 12.88, 0.05 },
        // Four one-pole stages, each 3 dB down at the cutoff.
        { "Moog LP",               FilterModelType::Moog, 0.0f,  0.0f, 0.0f, 1000.0f, -12.04, 0.1 },
    };

    for (const auto& c : cases)
    {
        FilterParams p;
        p.semMorph = c.semMorph;
        p.semBpLevel = c.semBpLevel;

        // Each gain is measured at the cutoff itself.
        EXPECT_NEAR (gainDb (c.model, p, c.cutoffHz, c.resonance, c.cutoffHz), c.expectedDb, c.tolerance) << c.label;
    }

    FilterParams notch;
    notch.semMorph = 0.5f;
    // The notch lp + hp = (1 + s^2) / (s + 1)^2 is zero at s = j, so its gain at the cutoff falls
    // below -40 dB. At 125 Hz, five octaves below, it is close to 1.
    EXPECT_LT (gainDb (FilterModelType::SEM, notch, 4000.0f, 0.0f, 4000.0), -40.0);
    EXPECT_NEAR (gainDb (FilterModelType::SEM, notch, 4000.0f, 0.0f, 125.0), 0.0, 0.05);
}

TEST (FilterResponseTest, SettledLevelOfTheLaddersFallsWithTheirFeedback)
{
    // A constant input settles each ladder where output + tanh (k x output) = input, so its small-
    // signal DC gain is 1 / (1 + k). The input here is large enough for the tanh to matter.
    constexpr double x = 0.5;

    struct Case
    {
        const char* label;
        FilterModelType model;
        FilterParams params;
        float resonance;
        double k;
        std::function<double (double settled)> output;
    };

    const auto same = [] (double s) { return s; };
    // The MS-20 runs from a 20 Hz high-pass to a 1000 Hz low-pass here, while the other models use
    // the 1000 Hz cutoff passed below.
    const auto set = [] (auto change) { FilterParams p; p.ms20HpHz = 20.0f; p.ms20LpHz = 1000.0f; change (p); return p; };
    // This is the same k as in moogResponse. Resonance 0.25 gives 0.94375, and resonance 0.5 at
    // full drive gives 1.975 x 1.12 = 2.212.
    const auto moogK = [] (double r, double d) { return ((0.7 * r + 3.6) * r) * (0.12 * d + 1.0); };

    // The ARP rows use k = 3 x resonance (1.5 and 2.4), and the first ARP row expects its colour
    // 0.8 and drive 0.5 to leave the level unchanged. The compensated Moog adds 0.5 x 0.5 = 0.25
    // of the input less the output. The MS-20 Shared rows use k = resonance x the feedback scale.
    const Case cases[] {
        { "Moog LP",              FilterModelType::Moog, set ([] (FilterParams&) {}), 0.25f, moogK (0.25, 0.0), same },
        { "Moog LP driven",       FilterModelType::Moog, set ([] (FilterParams& p) { p.driveNorm = 1.0f; }), 0.5f, moogK (0.5, 1.0), same },
        { "Moog LP compensated",  FilterModelType::Moog, set ([] (FilterParams& p) { p.moogCompensate = true; }), 0.5f, moogK (0.5, 0.0),
          [] (double s) { return (x - s) * 0.25 + s; } },
        { "Moog HP",              FilterModelType::Moog, set ([] (FilterParams& p) { p.filterType = 2; }), 0.5f, moogK (0.5, 0.0),
          [] (double s) { return x - s; } },
        { "ARP LP",               FilterModelType::ARP,  set ([] (FilterParams& p) { p.arpColor = 0.8f; p.driveNorm = 0.5f; }), 0.5f, 1.5, same },
        { "ARP LP resonant",      FilterModelType::ARP,  set ([] (FilterParams&) {}), 0.8f, 2.4, same },
        { "MS-20 Shared Early",   FilterModelType::MS20, set ([] (FilterParams&) {}), 0.5f, 0.5 * 4.5, same },
        { "MS-20 Shared Later",   FilterModelType::MS20, set ([] (FilterParams& p) { p.ms20Character = 1; }), 0.5f, 0.5 * 5.5,
          [] (double s) { return 1.08 * s; } },
        // kh = 4.5 x 0.5 x 0.2 = 0.45 < 1, so the high-pass stage's own feedback settles at zero.
        { "MS-20 Split Early",    FilterModelType::MS20, set ([] (FilterParams& p) { p.ms20ResMode = 1; }), 0.2f, 0.45, same },
    };

    for (const auto& c : cases)
    {
        auto model = makeModel (c.model);
        model->prepare (rate, 512);
        // Half a second of constant 0.5 at 96000 Hz, which is 48000 samples.
        const auto out = run (*model, std::vector<float> ((size_t) rate / 2, (float) x), 1000.0f, c.resonance, c.params);

        EXPECT_NEAR (out.back(), c.output (settledLevel (c.k, x)), 1.0e-4) << c.label;
        // Comparing the last sample with the one 1000 samples earlier catches a ladder that is
        // still drifting, even if it happens to pass the level check.
        EXPECT_NEAR (out.back(), out[out.size() - 1000], 1.0e-6) << c.label << " has not settled";
    }

    // A small-signal check of the solver itself: for tiny x, tanh (k s) ~ k s, so s = x / (1 + k),
    // which is 1/3 for k = 2.
    EXPECT_NEAR (settledLevel (2.0, 1.0e-4) / 1.0e-4, 1.0 / 3.0, 1.0e-6);
}

TEST (FilterResponseTest, ArpColourTiltsTheLowPassOutputAgainstItsSmoothedCopy)
{
    // The colour only reads s4 and its own one-pole copy, so even at a level where the saturators
    // bend, the ratio to the uncoloured output is 1 + c (1 - a / (1 - (1 - a) z^-1)), a = 0.4 c + 0.5.
    for (float colour : { 1.0f, 0.5f, -1.0f })
    {
        for (double f : { 1000.0, 4000.0, 12000.0 })
        {
            FilterParams plain, coloured;
            coloured.arpColor = colour;

            ARPFilter a, b;
            const auto ratio = measureGain (a, rate, f, 4000.0f, 0.3f, coloured, 0.5)
                             / measureGain (b, rate, f, 4000.0f, 0.3f, plain, 0.5);

            // Colour 1 gives weight 0.9, colour 0.5 gives 0.7 and colour -1 gives 0.1.
            const auto weight = 0.4 * colour + 0.5;
            const auto tilt = onePole (weight, std::polar (1.0, -2.0 * pi * f / rate));
            const auto expected = std::abs (1.0 + (double) colour * (1.0 - tilt));

            // The tolerance is 0.1 % of the expected ratio.
            EXPECT_NEAR (ratio, expected, 1.0e-3 * expected) << "colour " << colour << " at " << f << " Hz";
        }
    }
}

TEST (FilterResponseTest, MoogRingsOnAtFullResonanceAndDecaysAtHalf)
{
    const auto ringAfterKick = [] (float resonance)
    {
        MoogFilter moog;
        moog.prepare (rate, 512);
        std::vector<float> kick ((size_t) rate, 0.0f);
        // A single 0.1 sample followed by a second of silence, so anything heard later comes from
        // the filter's own feedback.
        kick[0] = 0.1f;
        return run (moog, kick, 1000.0f, resonance, FilterParams());
    };

    // Full resonance: k = 4.3 is past the ladder's oscillation threshold, and the tuning is pulled
    // up 9 %, so a second after the kick it still rings near 1090 Hz.
    const auto ringing = ringAfterKick (1.0f);
    const auto rms = [&ringing] (double fromSeconds, double toSeconds)
    {
        double energy = 0.0;

        // Mean square over the samples from fromSeconds to toSeconds, divided by their count, then
        // its root.
        for (auto n = (size_t) (fromSeconds * rate); n < (size_t) (toSeconds * rate); ++n)
            energy += (double) ringing[n] * ringing[n];

        return std::sqrt (energy / ((toSeconds - fromSeconds) * rate));
    };

    int upwardCrossings = 0;

    // Counts upward zero crossings over the last half second. There is one per cycle, so doubling
    // the count gives the frequency in Hz.
    for (auto n = (size_t) rate / 2; n < ringing.size(); ++n)
        upwardCrossings += ringing[n - 1] < 0.0f && ringing[n] >= 0.0f ? 1 : 0;

    EXPECT_GT (rms (0.9, 1.0), 0.01);
    // The last tenth of a second must keep at least 90 % of the level of 0.5 to 0.6 s, so the ring
    // is not dying away.
    EXPECT_GT (rms (0.9, 1.0), 0.9 * rms (0.5, 0.6));
    // 1000 Hz raised by 9 % gives 1090 Hz, and the tolerance is 10 % of that.
    EXPECT_NEAR (upwardCrossings * 2.0, 1090.0, 109.0);

    const auto decaying = ringAfterKick (0.5f);
    const auto tailPeak = std::abs (*std::max_element (decaying.end() - (int) rate / 2, decaying.end(),
                                                       [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    // At resonance 0.5, k = 1.975, and the last half second must have decayed below 1e-9.
    EXPECT_LT (tailPeak, 1.0e-9f);
}
