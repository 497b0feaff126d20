#!/usr/bin/env bash
# Builds everything and runs the whole test suite through CTest: first the plain Release build
# (unit tests and host tests against the built VST3), then the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

"$root/scripts/setup.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" --parallel "$jobs"
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"

# -O1 with line tables keeps the instrumented build of JUCE's modules quick and the reports readable.
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
      -DDORVANE_SANITIZE=ON -DDORVANE_BUILD_BENCHMARKS=OFF
cmake --build "$root/build-sanitize" --parallel "$jobs" --target DorvaneTests DorvaneEditorTests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$jobs" -L "unit|editor"
