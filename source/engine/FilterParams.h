#pragma once

/** The per-sample settings that only some of the filter models read.
    The processor fills one per host sample and hands it to every process() call of that sample.
*/
struct FilterParams
{
    float arpColor = 0.0f;          // ARP colour tilt, -1..1
    bool moogCompensate = false;    // Moog low-pass loss compensation
    float ms20HpHz = 200.0f;        // MS-20 high-pass cutoff in Hz
    float ms20LpHz = 8000.0f;       // MS-20 low-pass cutoff in Hz
    int ms20ResMode = 0;            // MS20ResMode: 0 Shared, 1 Split
    int ms20Character = 0;          // MS20Character: 0 Early, 1 Later
    float semMorph = 0.0f;          // SEM response morph, 0 low-pass .. 0.5 notch .. 1 high-pass
    float semBpLevel = 0.0f;        // SEM band-pass share, 0..1
    float driveNorm = 0.0f;         // drive in dB / 24, 0..1
    int filterType = 0;             // FilterType: 0 LP, 1 BP, 2 HP
    float spread = 1.0f;            // per-channel cutoff factor, read by the SEM model only
};
