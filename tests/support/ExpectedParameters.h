#pragma once

#include <cmath>
#include <string>
#include <vector>

/** The plug-in's parameters as its users are promised them, written out independently of the
    layout code, in host order. Shared by the unit tests and the host tests.
*/
namespace expected
{
    enum class Kind { Float, Choice, Bool };

    struct Parameter
    {
        const char* id;
        const char* name;
        Kind kind;
        float start, end, interval, skew;
        float defaultValue; // plain value; item index for a choice, 0 or 1 for a bool
        const char* label;
        std::vector<const char*> items;
    };

    const std::vector<Parameter>& parameters();

    /** Where the default sits on the 0 to 1 scale a host uses. */
    double normalisedDefault (const Parameter& p);

    /** The text a host shows for the default value. */
    std::string defaultText (const Parameter& p);

    /** Position in host order of the parameter with this ID. */
    int hostIndex (const std::string& id);

    /** A plain value (unit value, item index, 0 or 1) on the 0 to 1 scale a host uses. */
    float normalised (const std::string& id, float plain);
} // namespace expected
