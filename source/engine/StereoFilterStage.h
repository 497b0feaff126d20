/*
 * Runs both channels' oversampled filter path as FloatPair lanes, one host sample per call to
 * process. A caller builds the stage, then for each host sample calls tune and then process, and
 * calls store once at the end so the FilterChannel records see the run's state. process feeds two
 * sub-samples through drive, model, crossfade, soft clip and both decimation sections, keeps the
 * second, and runs the DC blocker once on it. recover is the only path that lets a record change
 * mid-run, by storing, clearing and reloading around the change.
 */
#pragma once

#include "engine/FilterChannel.h"
#include "engine/FloatPair.h"

#include <array>
#include <type_traits>

/** The oversampled filter stage of both channels for one run of samples, side by side: drive,
    the selected model, crossfade, soft clip, decimation and DC blocker, one FloatPair per value.

    It loads the channels' state when it is made and hands it back in store(), so between blocks
    the FilterChannel records hold it as always; in between it lives in registers. With one
    channel only the left lane is stored back.
*/
template <typename Model, typename Tanh>
class StereoFilterStage
{
public:
    // numChannelsToUse is expected to be 1 or 2: load reads channel 1 only when it is above 1, and
    // store writes every channel after the first from the right lane.
    StereoFilterStage (std::array<FilterChannel, 2>& channelsToUse, int numChannelsToUse)
        : channels (channelsToUse), numChannels (numChannelsToUse)
    {
        load();
    }

    void store() const
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& channel = channels[(size_t) ch];
            auto lane = [ch] (FloatPair p) { return ch == 0 ? p.left() : p.right(); };

            storeModel (modelIn (channel), lane);
            channel.lastOut = lane (lastOut);
            channel.dcX1 = lane (dcX1);
            channel.dcY1 = lane (dcY1);
            channel.prevIn = lane (prevIn);
            channel.decimationFilter1.z1 = lane (d1z1);
            channel.decimationFilter1.z2 = lane (d1z2);
            channel.decimationFilter2.z1 = lane (d2z1);
            channel.decimationFilter2.z2 = lane (d2z2);
        }
    }

    /** Clears a channel whose state a non-finite value has reached, through its record. */
    template <typename Recover>
    void recover (int channel, Recover&& recoverChannel)
    {
        // Storing first puts both lanes' current state into the records, so the reload that
        // follows keeps the other channel where it was instead of rolling it back to the start of
        // the run.
        store();
        recoverChannel (channels[(size_t) channel]);
        load();
    }

    /** Takes a host sample's settings; each channel's spread is set here. */
    void tune (float cutoffHz, float resonance, FilterParams params)
    {
        if constexpr (std::is_same_v<Model, SEMFilter>)
        {
            // With two channels the SEM detunes them symmetrically, 0.985 on the left and 1.015 on
            // the right; a single channel stays at 1.
            params.spread = numChannels == 1 ? 1.0f : 0.985f;
            modelIn (channels[0]).updateCoefficients (coefficients[0], cutoffHz, resonance, params);
            params.spread = 1.015f;
            modelIn (channels[1]).updateCoefficients (coefficients[1], cutoffHz, resonance, params);
        }
        else
        {
            // The other models tune from channel 0's record only, and both lanes share
            // coefficients[0].
            modelIn (channels[0]).updateCoefficients (coefficients[0], cutoffHz, resonance, params);
        }

        modeParams = params;
    }

    /** One host sample of both channels' input-gained signal; returns the DC-blocked output and
        sets a bit in nonFinite for each channel whose model gave a non-finite value. */
    FloatPair process (FloatPair s, float driveGain, float driveNormalisation, int fadeCounter, int& nonFinite) noexcept
    {
        // Two sub-samples at twice the host rate: the linear midpoint with the previous input,
        // then the input itself. With prevIn 0.2 and s 0.6 the model sees 0.4, then 0.6.
        const FloatPair subSamples[2] { (s + prevIn) * FloatPair (0.5f), s };
        prevIn = s;

        FloatPair w;

        for (const auto u : subSamples)
        {
            // Subtracting tanh of the bias keeps silence silent: u = 0 gives tanh (0.18) - tanh
            // (0.18) = 0.
            const auto shaped = (Tanh::apply (FloatPair (driveGain) * u + FloatPair (driveBias)) - driveBiasOffset)
                                * FloatPair (driveNormalisation);
            auto y = stepModel (shaped);
            nonFinite |= nonFiniteChannels (y);

            if (fadeCounter > 0)
            {
                // The fade weight grows as the counter falls: 64 gives a = 0, all lastOut; 32
                // gives 0.5. The caller lowers the counter once per host sample, so both
                // sub-samples use the same weight, and lastOut already holds the faded value.
                const auto a = 1.0f - (float) fadeCounter * (1.0f / (float) fadeLength);
                y = FloatPair (1.0f - a) * lastOut + y * FloatPair (a);
            }

            lastOut = y;
            // The normalisation maps y = 1 back to 1, since tanh (1.2) / tanh (1.2) is 1.
            y = Tanh::apply (FloatPair (softClipGain) * y) * softClipNormalisation;
            // Two biquad sections in series; only the second sub-sample's result survives the
            // loop, which is the decimation by two.
            w = DecimationSection::step (DecimationSection::step (y, d1z1, d1z2, b0[0], b1[0], b2[0], a1[0], a2[0]),
                                         d2z1, d2z2, b0[1], b1[1], b2[1], a1[1], a2[1]);
        }

        // A first-order DC blocker at the host rate: out = x - x1 + 0.9975 y1.
        const auto out = (w - dcX1) + FloatPair (dcBlockerCoefficient) * dcY1;
        dcX1 = w;
        dcY1 = out;
        return out;
    }

    static constexpr int fadeLength = 64;
    static constexpr float driveBias = 0.18f;
    static constexpr float softClipGain = 1.2f;
    static constexpr float dcBlockerCoefficient = 0.9975f;

private:
    static Model& modelIn (FilterChannel& channel)
    {
        if constexpr (std::is_same_v<Model, ARPFilter>)       return channel.arpFilter;
        else if constexpr (std::is_same_v<Model, MoogFilter>) return channel.moogFilter;
        else if constexpr (std::is_same_v<Model, MS20Filter>) return channel.ms20Filter;
        else                                                  return channel.semFilter;
    }

    FloatPair stepModel (FloatPair input) noexcept
    {
        if constexpr (std::is_same_v<Model, SEMFilter>)
            return Model::template step<Tanh> (run, input, SEMFilter::tuningOf (coefficients[0], coefficients[1]), modeParams);
        else
            return Model::template step<Tanh> (run, input, coefficients[0], modeParams);
    }

    void load()
    {
        // A single channel fills both lanes from the left one; the right lane is never stored.
        auto& left = channels[0];
        // With one channel the right lane mirrors the left; store never writes it back.
        auto& right = channels[numChannels > 1 ? 1 : 0];
        auto pair = [&] (auto member) { return FloatPair (left.*member, right.*member); };

        loadModel (modelIn (left), modelIn (right));
        lastOut = pair (&FilterChannel::lastOut);
        dcX1 = pair (&FilterChannel::dcX1);
        dcY1 = pair (&FilterChannel::dcY1);
        prevIn = pair (&FilterChannel::prevIn);

        // The decimation coefficients are read from the records too, so a reload after recover
        // picks up whatever the records then hold.
        const DecimationSection* sections[2][2] { { &left.decimationFilter1, &right.decimationFilter1 },
                                                  { &left.decimationFilter2, &right.decimationFilter2 } };

        for (int i = 0; i < 2; ++i)
        {
            const auto& l = *sections[i][0];
            const auto& r = *sections[i][1];
            b0[i] = { l.b0, r.b0 };
            b1[i] = { l.b1, r.b1 };
            b2[i] = { l.b2, r.b2 };
            a1[i] = { l.a1, r.a1 };
            a2[i] = { l.a2, r.a2 };
        }

        d1z1 = { left.decimationFilter1.z1, right.decimationFilter1.z1 };
        d1z2 = { left.decimationFilter1.z2, right.decimationFilter1.z2 };
        d2z1 = { left.decimationFilter2.z1, right.decimationFilter2.z1 };
        d2z2 = { left.decimationFilter2.z2, right.decimationFilter2.z2 };

        // Both constants depend only on the Tanh policy and fold the drive and clip scaling into
        // one multiply each per sub-sample.
        driveBiasOffset = Tanh::apply (FloatPair (driveBias));
        softClipNormalisation = FloatPair (1.0f) / Tanh::apply (FloatPair (softClipGain));
    }

    void loadModel (const Model& l, const Model& r)
    {
        if constexpr (std::is_same_v<Model, ARPFilter>)
            run = { { l.s1, r.s1 }, { l.s2, r.s2 }, { l.s3, r.s3 }, { l.s4, r.s4 }, { l.tilt, r.tilt } };
        else if constexpr (std::is_same_v<Model, MoogFilter>)
            run = MoogFilter::begin<Tanh> (FloatPair (l.s1, r.s1), FloatPair (l.s2, r.s2), FloatPair (l.s3, r.s3),
                                           FloatPair (l.s4, r.s4), FloatPair (l.y, r.y), FloatPair (l.yPrev, r.yPrev));
        else if constexpr (std::is_same_v<Model, MS20Filter>)
            run = { { l.hp, r.hp }, { l.lp, r.lp } };
        else
            run = { { l.s1, r.s1 }, { l.s2, r.s2 } };
    }

    template <typename Lane>
    void storeModel (Model& m, Lane&& lane) const
    {
        if constexpr (std::is_same_v<Model, ARPFilter>)
        {
            m.s1 = lane (run.s1); m.s2 = lane (run.s2); m.s3 = lane (run.s3); m.s4 = lane (run.s4);
            m.tilt = lane (run.tilt);
        }
        else if constexpr (std::is_same_v<Model, MoogFilter>)
        {
            m.s1 = lane (run.s1); m.s2 = lane (run.s2); m.s3 = lane (run.s3); m.s4 = lane (run.s4);
            m.y = lane (run.y); m.yPrev = lane (run.yPrev);
        }
        else if constexpr (std::is_same_v<Model, MS20Filter>)
        {
            m.hp = lane (run.hp); m.lp = lane (run.lp);
        }
        else
        {
            m.s1 = lane (run.s1); m.s2 = lane (run.s2);
        }
    }

    std::array<FilterChannel, 2>& channels;
    const int numChannels;

    // The model's state for both lanes at once; its members differ per model, which is why
    // loadModel and storeModel branch on the type.
    typename Model::template Run<FloatPair> run;
    // Only the SEM uses both entries, passing them together to tuningOf.
    typename Model::Coefficients coefficients[2];
    FilterParams modeParams;

    FloatPair lastOut, dcX1, dcY1, prevIn;
    FloatPair d1z1, d1z2, d2z1, d2z2;
    FloatPair b0[2], b1[2], b2[2], a1[2], a2[2];
    FloatPair driveBiasOffset, softClipNormalisation;
};
