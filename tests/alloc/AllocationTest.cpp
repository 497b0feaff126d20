// Counts heap allocations made on the calling thread while the audio path runs. The global
// allocation functions are replaced for this whole executable, which is why it stands apart from
// the other unit tests (and from the sanitizer build, whose runtime owns these functions).

#include "engine/ParamIDs.h"
#include "engine/VelafonAudioProcessor.h"
#include "SetParameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    thread_local bool counting = false;
    std::atomic<int> allocations { 0 };

    void* allocate (std::size_t size)
    {
        if (counting)
            allocations.fetch_add (1);

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            allocations.fetch_add (1);

        const auto align = static_cast<std::size_t> (alignment);
        const auto rounded = (size + align - 1) / align * align;

        if (auto* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
            return p;

        throw std::bad_alloc();
    }

    /** Counts the allocations of everything done inside its lifetime on this thread. */
    struct AllocationCounter
    {
        AllocationCounter()  { allocations = 0; counting = true; }
        ~AllocationCounter() { counting = false; }
        int count() const    { return allocations.load(); }
    };

} // namespace

void* operator new (std::size_t size)                                  { return allocate (size); }
void* operator new[] (std::size_t size)                                { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a)              { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)            { return allocateAligned (size, a); }
void operator delete (void* p) noexcept                                { std::free (p); }
void operator delete[] (void* p) noexcept                              { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                   { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                 { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept              { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept            { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

TEST (Allocation, ProcessBlockAllocatesNothingAfterPrepare)
{
    VelafonAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    // Every source routed somewhere, both LFOs on random shapes, a model change and bypass toggles.
    setPlain (processor, ParamIDs::lfo1Shape, 4.0f);
    setPlain (processor, ParamIDs::lfo2Shape, 5.0f);
    setPlain (processor, ParamIDs::lfo2Sync, 1.0f);

    const char* sources[] { ParamIDs::mod1Source, ParamIDs::mod2Source, ParamIDs::mod3Source, ParamIDs::mod4Source };
    const char* dests[] { ParamIDs::mod1Dest, ParamIDs::mod2Dest, ParamIDs::mod3Dest, ParamIDs::mod4Dest };
    const char* enables[] { ParamIDs::mod1Enabled, ParamIDs::mod2Enabled, ParamIDs::mod3Enabled, ParamIDs::mod4Enabled };

    for (int slot = 0; slot < 4; ++slot)
    {
        setPlain (processor, sources[slot], (float) (slot + 1));
        setPlain (processor, dests[slot], (float) (slot + 1));
        setPlain (processor, enables[slot], 1.0f);
    }

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 7);
    const juce::uint8 sysex[300] {};
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 9);

    juce::Random random (5);
    int total = 0;

    for (int block = 0; block < 64; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample (ch, n, random.nextFloat() - 0.5f);

        setPlain (processor, ParamIDs::filterModel, (float) (block % 4));
        setPlain (processor, ParamIDs::bypass, block % 16 == 15 ? 1.0f : 0.0f);
        setPlain (processor, ParamIDs::cutoff, 20.0f + 19000.0f * random.nextFloat());

        AllocationCounter counter;
        processor.processBlock (buffer, midi);
        total += counter.count();
    }

    EXPECT_EQ (total, 0);
}
