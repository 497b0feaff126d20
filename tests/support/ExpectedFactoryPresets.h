#pragma once

#include <string>
#include <utility>
#include <vector>

/** The factory preset set as users are promised it, written out independently of the plug-in's
    own table: names in order, and each preset's parameter settings in the order they apply.
*/
namespace expected
{
    struct FactoryPreset
    {
        std::string name;
        std::vector<std::pair<std::string, double>> overrides; // parameter ID, plain value
    };

    const std::vector<FactoryPreset>& factoryPresets();
} // namespace expected
