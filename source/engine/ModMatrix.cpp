/*
 * Maps ModSource and ModDestination codes to fields of the value and sum structs through two
 * member-pointer tables, and resolves the four slots into a list of routes. Code n reads entry n -
 * 1, and hasEntry rejects None and out-of-list codes in every path, so get yields 0 and add does
 * nothing for them.
 */
#include "engine/ModMatrix.h"

#include "engine/ChoiceCodes.h"

#include <iterator>

namespace
{
    constexpr float ModSourceValues::* sourceEntries[] = {
        &ModSourceValues::lfo1, &ModSourceValues::lfo2, &ModSourceValues::env1, &ModSourceValues::env2,
        &ModSourceValues::follower, &ModSourceValues::velocity, &ModSourceValues::modWheel
    };

    constexpr float ModDestinationSums::* destinationEntries[] = {
        &ModDestinationSums::cutoff, &ModDestinationSums::resonance, &ModDestinationSums::drive,
        &ModDestinationSums::mix, &ModDestinationSums::semMode, &ModDestinationSums::ms20Hp,
        &ModDestinationSums::ms20Lp
    };

    // Each table must have as many entries as the last code, so adding a source or destination
    // without a matching table entry fails to compile.
    static_assert (std::size (sourceEntries) == (size_t) ModSource::ModWheel);
    static_assert (std::size (destinationEntries) == (size_t) ModDestination::MS20LP);

    // Code 0 is None; codes 1..count have the entry code - 1.
    bool hasEntry (int code, size_t count)
    {
        return code >= 1 && (size_t) code <= count;
    }
} // namespace

float ModSourceValues::get (int source) const noexcept
{
    return hasEntry (source, std::size (sourceEntries)) ? this->*sourceEntries[source - 1] : 0.0f;
}

float ModDestinationSums::get (int destination) const noexcept
{
    return hasEntry (destination, std::size (destinationEntries)) ? this->*destinationEntries[destination - 1]
                                                                  : 0.0f;
}

void ModDestinationSums::add (int destination, float value) noexcept
{
    if (hasEntry (destination, std::size (destinationEntries)))
    {
        auto& sum = this->*destinationEntries[destination - 1];
        sum = value + sum;
    }
}

void ModMatrix::setSlot (int slotIndex, int source, int destination, float amount, bool enabled)
{
    // Negative or too-large indices leave every slot as it was.
    if (slotIndex < 0 || (size_t) slotIndex >= slots.size())
        return;

    slots[(size_t) slotIndex] = { source, destination, amount, enabled };
}

ModRoutes ModMatrix::routes() const noexcept
{
    ModRoutes r;

    for (const auto& slot : slots)
    {
        if (! slot.enabled || ! hasEntry (slot.source, std::size (sourceEntries))
            || ! hasEntry (slot.destination, std::size (destinationEntries)))
            continue;

        // Example: source 3 and destination 7 store &ModSourceValues::env1 and
        // &ModDestinationSums::ms20Lp. count cannot pass 4, since there are four slots and four
        // route entries.
        r.routes[(size_t) r.count++] = { sourceEntries[slot.source - 1], destinationEntries[slot.destination - 1], slot.amount };
    }

    return r;
}

ModDestinationSums ModMatrix::apply (const ModSourceValues& values) const
{
    // The routes are rebuilt from the slots on each call before being applied.
    return routes().apply (values);
}
