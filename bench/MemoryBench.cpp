// Memory one plug-in instance holds: the processor object itself, and the heap it owns once it
// has been prepared for 48 kHz stereo in 512-sample blocks (parameter tree, preset list, buffers).
// The heap figure comes from glibc's allocator statistics, so it is reported where glibc runs.

#include "engine/VelafonAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

#if defined (__GLIBC__)
 #include <malloc.h>
#endif

namespace
{
    double heapInUse()
    {
       #if defined (__GLIBC__)
        return (double) mallinfo2().uordblks;
       #else
        return 0.0;
       #endif
    }

    // Each iteration builds, prepares and destroys one instance: the time is what a host waits for
    // when it adds the plug-in to a track.
    void preparedInstance (benchmark::State& state)
    {
        double held = 0.0;

        for (auto _ : state)
        {
            const auto before = heapInUse();
            auto processor = std::make_unique<VelafonAudioProcessor>();
            processor->prepareToPlay (48000.0, 512);
            held = heapInUse() - before;
            benchmark::DoNotOptimize (processor.get());
        }

        state.counters["object_bytes"] = (double) sizeof (VelafonAudioProcessor);

       #if defined (__GLIBC__)
        state.counters["heap_bytes"] = held;
       #endif
    }
} // namespace

BENCHMARK (preparedInstance)->Unit (benchmark::kMillisecond);
