/*
 * Spells out every parameter the plug-in promises, in host order, and converts plain values to the
 * 0 to 1 scale a host uses and defaults to the text a host shows. The table is built once, and a
 * row's position is its host index, which hostIndex finds by a linear search on ID; normalised,
 * normalisedDefault and defaultText all read rows of that table. The item lists are shared, so
 * both LFOs and all four modulation slots offer identical choices.
 */
#include "ExpectedParameters.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace
{
    using expected::Kind;
    using expected::Parameter;

    const char* const degree = "\xc2\xb0";

    // Twelve divisions, so the default item 7 used by both LFOs is 1/4.
    const std::vector<const char*> divisions { "1/64", "1/32", "1/16T", "1/16", "1/8T", "1/8",
                                               "1/4T", "1/4", "1/2", "1/1", "2/1", "4/1" };
    const std::vector<const char*> shapes { "Sine", "Triangle", "Saw", "Square", "S&H", "Smooth Random" };
    // Item indexes here are what routeSlot takes: source 3 is ENV1 and destination 1 is Cutoff.
    const std::vector<const char*> sources { "None", "LFO1", "LFO2", "ENV1", "ENV2",
                                             "Follower", "Velocity", "ModWheel" };
    const std::vector<const char*> destinations { "None", "Cutoff", "Resonance", "Drive", "Mix",
                                                  "SEM Mode", "MS-20 HP", "MS-20 LP" };

    // Arguments follow the Parameter field order: start, end, interval, skew, then the plain
    // default and an optional unit label.
    Parameter flt (const char* id, const char* name, float s, float e, float i, float k, float d, const char* label = "")
    {
        return { id, name, Kind::Float, s, e, i, k, d, label, {} };
    }

    // A choice keeps only its default item index and items; the range fields are zero because the
    // item count alone sets its scale.
    Parameter choice (const char* id, const char* name, float d, std::vector<const char*> items)
    {
        return { id, name, Kind::Choice, 0, 0, 0, 0, d, "", std::move (items) };
    }

    // A switch always defaults to off, 0.
    Parameter boolean (const char* id, const char* name)
    {
        return { id, name, Kind::Bool, 0, 0, 0, 0, 0.0f, "", {} };
    }
} // namespace

const std::vector<expected::Parameter>& expected::parameters()
{
    // Built on first call and kept for the program's life; row order is host order, so inserting a
    // row shifts the host index of every row after it.
    static const std::vector<Parameter> rows {
        flt ("inputGain", "Input Gain", -24, 24, 0.1f, 1, 0, "dB"),
        flt ("outputGain", "Output Gain", -24, 24, 0.1f, 1, 0, "dB"),
        flt ("mix", "Mix", 0, 100, 0.1f, 1, 100, "%"),
        choice ("uiScale", "UI Scale", 1, { "80%", "100%", "125%", "150%" }),
        boolean ("bypass", "Bypass"),
        choice ("filterModel", "Filter Model", 0, { "ARP", "MOOG", "MS-20", "SEM" }),
        choice ("filterType", "Filter Type", 0, { "LP", "BP", "HP" }),
        flt ("cutoff", "Cutoff", 20, 20000, 0.1f, 0.25f, 1000, "Hz"),
        flt ("resonance", "Resonance", 0, 1, 0.001f, 1, 0),
        flt ("keyTrack", "Key Track", 0, 100, 0.1f, 1, 0, "%"),
        flt ("drive", "Drive", 0, 24, 0.1f, 1, 0, "dB"),
        flt ("arpColor", "ARP Color", -1, 1, 0.01f, 1, 0),
        boolean ("moogCompensate", "Moog Compensate"),
        flt ("ms20HpCutoff", "MS-20 HP Cutoff", 20, 20000, 0.1f, 0.25f, 200, "Hz"),
        flt ("ms20LpCutoff", "MS-20 LP Cutoff", 20, 20000, 0.1f, 0.25f, 8000, "Hz"),
        choice ("ms20ResMode", "MS-20 Res Mode", 0, { "Shared", "Split" }),
        choice ("ms20Character", "MS-20 Character", 0, { "Early", "Later" }),
        flt ("semModeMorph", "SEM Mode Morph", 0, 1, 0.001f, 1, 0),
        flt ("semBpLevel", "SEM BP Level", 0, 1, 0.001f, 1, 0),
        flt ("env1Attack", "ENV1 Attack", 1, 5000, 0.1f, 0.4f, 10, "ms"),
        flt ("env1Decay", "ENV1 Decay", 1, 5000, 0.1f, 0.4f, 100, "ms"),
        flt ("env1Sustain", "ENV1 Sustain", 0, 1, 0.001f, 1, 0.7f),
        flt ("env1Release", "ENV1 Release", 1, 10000, 0.1f, 0.4f, 200, "ms"),
        flt ("env1Amount", "ENV1 Amount", -1, 1, 0.001f, 1, 0),
        flt ("env2Attack", "ENV2 Attack", 1, 5000, 0.1f, 0.4f, 10, "ms"),
        flt ("env2Decay", "ENV2 Decay", 1, 5000, 0.1f, 0.4f, 100, "ms"),
        flt ("env2Sustain", "ENV2 Sustain", 0, 1, 0.001f, 1, 0.7f),
        flt ("env2Release", "ENV2 Release", 1, 10000, 0.1f, 0.4f, 200, "ms"),
        flt ("env2Amount", "ENV2 Amount", -1, 1, 0.001f, 1, 0),
        flt ("lfo1Rate", "LFO1 Rate", 0.01f, 20, 0.001f, 0.35f, 1, "Hz"),
        boolean ("lfo1Sync", "LFO1 Sync"),
        choice ("lfo1SyncDiv", "LFO1 Sync Div", 7, divisions),
        choice ("lfo1Shape", "LFO1 Shape", 0, shapes),
        flt ("lfo1Depth", "LFO1 Depth", 0, 1, 0.001f, 1, 1),
        flt ("lfo1Phase", "LFO1 Phase", 0, 360, 0.1f, 1, 0, degree),
        flt ("lfo2Rate", "LFO2 Rate", 0.01f, 20, 0.001f, 0.35f, 1, "Hz"),
        boolean ("lfo2Sync", "LFO2 Sync"),
        choice ("lfo2SyncDiv", "LFO2 Sync Div", 7, divisions),
        choice ("lfo2Shape", "LFO2 Shape", 0, shapes),
        flt ("lfo2Depth", "LFO2 Depth", 0, 1, 0.001f, 1, 1),
        flt ("lfo2Phase", "LFO2 Phase", 0, 360, 0.1f, 1, 0, degree),
        choice ("mod1Source", "Mod 1 Source", 0, sources),
        choice ("mod1Dest", "Mod 1 Dest", 0, destinations),
        flt ("mod1Amount", "Mod 1 Amount", -1, 1, 0.001f, 1, 0),
        boolean ("mod1Enabled", "Mod 1 Enabled"),
        choice ("mod2Source", "Mod 2 Source", 0, sources),
        choice ("mod2Dest", "Mod 2 Dest", 0, destinations),
        flt ("mod2Amount", "Mod 2 Amount", -1, 1, 0.001f, 1, 0),
        boolean ("mod2Enabled", "Mod 2 Enabled"),
        choice ("mod3Source", "Mod 3 Source", 0, sources),
        choice ("mod3Dest", "Mod 3 Dest", 0, destinations),
        flt ("mod3Amount", "Mod 3 Amount", -1, 1, 0.001f, 1, 0),
        boolean ("mod3Enabled", "Mod 3 Enabled"),
        choice ("mod4Source", "Mod 4 Source", 0, sources),
        choice ("mod4Dest", "Mod 4 Dest", 0, destinations),
        flt ("mod4Amount", "Mod 4 Amount", -1, 1, 0.001f, 1, 0),
        boolean ("mod4Enabled", "Mod 4 Enabled"),
    };
    return rows;
}

double expected::normalisedDefault (const Parameter& p)
{
    switch (p.kind)
    {
        // Same mapping as normalised, without the clamp: cutoff's default of 1000 Hz in 20..20000
        // with skew 0.25 gives (980 / 19980)^0.25, about 0.471.
        case Kind::Float:  return std::pow ((p.defaultValue - p.start) / (p.end - p.start), p.skew);
        // Choices spread evenly over their items: UI Scale's default item 1 of 4 sits at 1/3.
        case Kind::Choice: return p.defaultValue / double (p.items.size() - 1);
        // A bool's plain default is already 0 or 1.
        case Kind::Bool:   return p.defaultValue;
    }

    // Reached only if kind holds none of the three values.
    return 0.0;
}

std::string expected::defaultText (const Parameter& p)
{
    switch (p.kind)
    {
        case Kind::Float:
        {
            // As many decimals as the interval has: 0.1 shows one, 0.01 two, 0.001 three.
            const int decimals = (int) std::lround (-std::log10 (p.interval));
            char text[64];
            // Mix, default 100 with interval 0.1, reads 100.0; Resonance, default 0 with interval
            // 0.001, reads 0.000.
            std::snprintf (text, sizeof (text), "%.*f", decimals, (double) p.defaultValue);
            return text;
        }
        // The default is an item index, so LFO1 Sync Div shows 1/4.
        case Kind::Choice: return p.items[(size_t) p.defaultValue];
        // Every bool row here defaults to 0, so each shows Off.
        case Kind::Bool:   return p.defaultValue > 0.5f ? "On" : "Off";
    }

    return {};
}

int expected::hostIndex (const std::string& id)
{
    const auto& rows = parameters();

    // Row position is the host index; an unknown ID throws rather than returning a sentinel.
    for (size_t i = 0; i < rows.size(); ++i)
        if (id == rows[i].id)
            return (int) i;

    throw std::out_of_range ("no parameter " + id);
}

float expected::normalised (const std::string& id, float plain)
{
    // hostIndex throws for an unknown ID before any row is read.
    const auto& p = parameters()[(size_t) hostIndex (id)];

    switch (p.kind)
    {
        case Kind::Float:
        {
            // Plain values outside the range clamp to its ends, so a phase of 400 in 0..360 gives
            // 1; a phase of 180 gives 0.5 since its skew is 1.
            const auto proportion = std::clamp ((plain - p.start) / (p.end - p.start), 0.0f, 1.0f);
            return std::pow (proportion, p.skew);
        }
        // There is no clamp here: mod source 3 of 8 items gives 3/7, about 0.429.
        case Kind::Choice: return plain / float (p.items.size() - 1);
        // Anything above 0.5 counts as on.
        case Kind::Bool:   return plain > 0.5f ? 1.0f : 0.0f;
    }

    return 0.0f;
}
