#pragma once

#include <array>
#include <cstddef>

/** One routing of the modulation matrix. Source and destination are ModSource and
    ModDestination codes kept as ints, so a code outside the lists can be held (it adds nothing).
*/
struct ModSlot
{
    int source = 0;
    int destination = 0;
    float amount = 0.0f;
    bool enabled = false;
};

/** The value of each modulation source for one host sample, in ModSource order 1..7. */
struct ModSourceValues
{
    float lfo1 = 0.0f;
    float lfo2 = 0.0f;
    float env1 = 0.0f;
    float env2 = 0.0f;
    float follower = 0.0f;
    float velocity = 0.0f;
    float modWheel = 0.0f;

    /** The value of a ModSource code; 0 for None and for codes outside the list. */
    float get (int source) const noexcept;
};

/** One modulation sum per destination, in ModDestination order 1..7, not limited. */
struct ModDestinationSums
{
    float cutoff = 0.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    float mix = 0.0f;
    float semMode = 0.0f;
    float ms20Hp = 0.0f;
    float ms20Lp = 0.0f;

    /** The sum of a ModDestination code; 0 for None and for codes outside the list. */
    float get (int destination) const noexcept;

    /** Adds to the sum of a ModDestination code; None and codes outside the list take nothing. */
    void add (int destination, float value) noexcept;
};

/** The slots of a ModMatrix that add something, in slot order, each resolved to its source value
    and destination sum: what a run of host samples applies at every sample, without looking at
    the slots that add nothing or at the codes again.
*/
struct ModRoutes
{
    struct Route
    {
        float ModSourceValues::* source;
        float ModDestinationSums::* destination;
        float amount;
    };

    std::array<Route, 4> routes {};
    int count = 0;

    /** Sums source value x amount of every route per destination. */
    ModDestinationSums apply (const ModSourceValues& values) const noexcept
    {
        ModDestinationSums sums;

        for (int i = 0; i < count; ++i)
        {
            const auto& route = routes[(std::size_t) i];
            auto& sum = sums.*route.destination;
            sum = values.*route.source * route.amount + sum;
        }

        return sums;
    }
};

/** Four slots that route source values to destination sums, applied once per host sample.
    Allocates nothing and takes no lock.
*/
struct ModMatrix
{
    std::array<ModSlot, 4> slots {};

    /** Sets all four fields of slot 0..3 as given; any other index is ignored. */
    void setSlot (int slotIndex, int source, int destination, float amount, bool enabled);

    /** The enabled slots whose source and destination are both in the lists. */
    ModRoutes routes() const noexcept;

    /** Sums source value x amount of every enabled slot per destination. */
    ModDestinationSums apply (const ModSourceValues& values) const;
};
