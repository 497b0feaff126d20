#pragma once

#include <vector>

/** One preset of the factory set: its name and the parameters it moves away from their
    defaults, in the order they are applied.
*/
struct FactoryPreset
{
    struct Override
    {
        const char* parameterId;
        float value; // plain value: the unit of the parameter, an item index, or 0 and 1
    };

    const char* name;
    std::vector<Override> overrides;
};

/** The version of the factory set in this release. Raising it makes every installation write
    the set once more.
*/
inline constexpr int factoryPresetVersion = 2;

/** The 34 factory presets in the order they are written. */
const std::vector<FactoryPreset>& getFactoryPresets();
