/*
 * Checks the modulation matrix. Slots are set by index with raw source and destination codes, an
 * amount and an on flag. apply() turns the fixed set of source values into one sum per
 * destination. Each test builds a fresh ModMatrix and fills slots through setSlot. It then either
 * reads the public slots array back or compares apply()'s sums exactly. Every expected number
 * below is worked from the shared sources values and the Sums order that asArray gives.
 */
#include "engine/ChoiceCodes.h"
#include "engine/ModMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
    using Src = ModSource;
    using Dst = ModDestination;

    // Binary fractions, so every expected sum is exact.
    const ModSourceValues sources { 0.5f, -0.25f, 0.75f, 0.375f, 0.125f, 0.625f, 1.0f };

    // One slot as setSlot takes it. Its codes are plain ints, so a case can also hold codes that
    // neither enum lists.
    struct SlotSetting
    {
        int source;
        int destination;
        float amount;
        bool enabled;
    };

    // on and off differ only in the enabled flag, so an off case shows that the flag alone
    // silences a slot.
    SlotSetting on (Src s, Dst d, float amount)   { return { (int) s, (int) d, amount, true }; }
    SlotSetting off (Src s, Dst d, float amount)  { return { (int) s, (int) d, amount, false }; }

    // Cutoff, Resonance, Drive, Mix, SEM Mode, MS-20 HP, MS-20 LP.
    using Sums = std::array<float, 7>;

    // Lists the sums in the order named above Sums, so a case's expected array lines up field by
    // field and EXPECT_EQ compares all seven exactly.
    Sums asArray (const ModDestinationSums& s)
    {
        return { s.cutoff, s.resonance, s.drive, s.mix, s.semMode, s.ms20Hp, s.ms20Lp };
    }
} // namespace

TEST (ModMatrixTest, SlotSettingsGiveTheirDestinationSums)
{
    struct Case
    {
        const char* name;
        std::vector<SlotSetting> slots;
        Sums expected;
    };

    // Each enabled slot adds its source value times its amount to its destination, with LFO1 0.5,
    // LFO2 -0.25, ENV1 0.75, ENV2 0.375, Follower 0.125, Velocity 0.625 and ModWheel 1.0. So ENV1
    // on Drive at 0.5 plus Velocity at -1.0 gives 0.375 - 0.625 = -0.25. Three ModWheel slots at
    // 1.0 plus ENV1 on Cutoff give 3.75, with no clamp. Codes 8, 9, -1, -2 and 100 fall outside
    // the lists and add nothing.
    const Case cases[] = {
        { "cleared matrix", {}, {} },
        { "one slot", { on (Src::LFO1, Dst::Cutoff, 0.5f) }, { 0.25f, 0, 0, 0, 0, 0, 0 } },
        { "negative amount", { on (Src::ENV1, Dst::Resonance, -1.0f) }, { 0, -0.75f, 0, 0, 0, 0, 0 } },
        { "switched off", { off (Src::LFO1, Dst::Cutoff, 1.0f) }, {} },
        { "source None", { on (Src::None, Dst::Cutoff, 1.0f) }, {} },
        { "destination None", { on (Src::ENV1, Dst::None, 1.0f) }, {} },
        { "amount 0", { on (Src::ModWheel, Dst::Mix, 0.0f) }, {} },
        { "cancelling slots",
          { on (Src::LFO1, Dst::Cutoff, 0.5f), on (Src::LFO1, Dst::Cutoff, -0.5f) },
          {} },
        { "shared destination adds up",
          { on (Src::ENV1, Dst::Drive, 0.5f), on (Src::Velocity, Dst::Drive, -1.0f) },
          { 0, 0, -0.25f, 0, 0, 0, 0 } },
        { "shared source, one value each",
          { on (Src::ModWheel, Dst::Mix, 1.0f), on (Src::ModWheel, Dst::Resonance, -0.5f),
            on (Src::ModWheel, Dst::SEMMode, 0.25f), on (Src::ModWheel, Dst::MS20LP, 0.75f) },
          { 0, -0.5f, 0, 1.0f, 0.25f, 0, 0.75f } },
        { "each source to its own destination",
          { on (Src::LFO2, Dst::Cutoff, 1.0f), on (Src::ENV2, Dst::MS20HP, -1.0f),
            on (Src::Follower, Dst::SEMMode, 1.0f), on (Src::Velocity, Dst::MS20LP, 0.5f) },
          { -0.25f, 0, 0, 0, 0.125f, -0.375f, 0.3125f } },
        { "no limiting",
          { on (Src::ModWheel, Dst::Cutoff, 1.0f), on (Src::ModWheel, Dst::Cutoff, 1.0f),
            on (Src::ModWheel, Dst::Cutoff, 1.0f), on (Src::ENV1, Dst::Cutoff, 1.0f) },
          { 3.75f, 0, 0, 0, 0, 0, 0 } },
        { "codes outside the lists add nothing",
          { { 8, (int) Dst::Cutoff, 1.0f, true }, { -1, (int) Dst::Mix, 1.0f, true },
            { (int) Src::ENV1, 8, 1.0f, true }, { (int) Src::LFO1, -2, 1.0f, true } },
          {} },
        { "ignored slots beside a working one",
          { off (Src::ENV1, Dst::Drive, 1.0f), { 9, (int) Dst::Drive, 1.0f, true },
            on (Src::Follower, Dst::Drive, 2.0f), { (int) Src::ENV1, 100, 1.0f, true } },
          { 0, 0, 0.25f, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new matrix per case, so slots from an earlier case cannot add to this one.
        ModMatrix matrix;

        // Slot index follows list position, and no case has more than four entries, since the next
        // test shows indices past 3 are dropped.
        for (size_t i = 0; i < c.slots.size(); ++i)
        {
            const auto& s = c.slots[i];
            matrix.setSlot ((int) i, s.source, s.destination, s.amount, s.enabled);
        }

        EXPECT_EQ (asArray (matrix.apply (sources)), c.expected);
    }
}

// setSlot stores codes and amount unchecked, even codes no list has. Only the index is checked,
// and one outside 0..3 leaves every slot as it was.
TEST (ModMatrixTest, SetSlotStoresValuesAsGivenAndIgnoresOtherIndices)
{
    ModMatrix matrix;

    for (const auto& slot : matrix.slots)
    {
        EXPECT_EQ (slot.source, 0);
        EXPECT_EQ (slot.destination, 0);
        EXPECT_EQ (slot.amount, 0.0f);
        EXPECT_FALSE (slot.enabled);
    }

    matrix.setSlot (0, (int) Src::ENV2, (int) Dst::Mix, -0.4f, true);
    matrix.setSlot (3, 12, -5, 3.0f, false);

    // Run before and after the out-of-range calls, so those calls are shown to change none of the
    // four slots.
    const auto checkUnchanged = [&matrix]
    {
        EXPECT_EQ (matrix.slots[0].source, (int) Src::ENV2);
        EXPECT_EQ (matrix.slots[0].destination, (int) Dst::Mix);
        EXPECT_EQ (matrix.slots[0].amount, -0.4f);
        EXPECT_TRUE (matrix.slots[0].enabled);
        EXPECT_EQ (matrix.slots[1].source, 0);
        EXPECT_EQ (matrix.slots[2].destination, 0);
        EXPECT_EQ (matrix.slots[3].source, 12);
        EXPECT_EQ (matrix.slots[3].destination, -5);
        EXPECT_EQ (matrix.slots[3].amount, 3.0f);
        EXPECT_FALSE (matrix.slots[3].enabled);
    };

    checkUnchanged();

    // Just past the top, negative, and far outside: each is ignored rather than wrapped or
    // clamped.
    for (const int index : { 4, -1, 100, -100 })
    {
        SCOPED_TRACE (index);
        matrix.setSlot (index, (int) Src::LFO1, (int) Dst::Cutoff, 1.0f, true);
        checkUnchanged();
    }

    // Re-setting a slot replaces all four of its values.
    matrix.setSlot (0, (int) Src::LFO1, (int) Dst::Cutoff, 0.5f, false);
    EXPECT_EQ (matrix.slots[0].source, (int) Src::LFO1);
    EXPECT_EQ (matrix.slots[0].destination, (int) Dst::Cutoff);
    EXPECT_EQ (matrix.slots[0].amount, 0.5f);
    EXPECT_FALSE (matrix.slots[0].enabled);
}

// Uses slot 2 rather than slot 0, so the slot index is shown not to decide which source is read.
TEST (ModMatrixTest, EachSourceCodeReadsItsOwnValue)
{
    // Source n routed alone to Cutoff with amount 1 passes its value through: 1 LFO1 .. 7 ModWheel.
    const float expected[] = { 0.5f, -0.25f, 0.75f, 0.375f, 0.125f, 0.625f, 1.0f };

    // Codes 1 to 7 read the sources in order, so expected[source - 1] is the value that code
    // should pass through at amount 1.
    for (int source = 1; source <= 7; ++source)
    {
        SCOPED_TRACE (source);
        ModMatrix matrix;
        matrix.setSlot (2, source, (int) Dst::Cutoff, 1.0f, true);
        EXPECT_EQ (matrix.apply (sources).cutoff, expected[source - 1]);
    }
}
