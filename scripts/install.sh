#!/usr/bin/env bash
# Builds the Release VST3 (and the Standalone app) and installs Dorvane.vst3 into ~/.vst3.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc 2>/dev/null || echo 2)"

"$root/scripts/setup.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs" --target Dorvane_VST3 Dorvane_Standalone

bundle="$build/Dorvane_artefacts/Release/VST3/Dorvane.vst3"
destination="$HOME/.vst3"

mkdir -p "$destination"
rm -rf "$destination/Dorvane.vst3"
cp -R "$bundle" "$destination/"

echo "Installed $destination/Dorvane.vst3"
echo "Standalone app: $build/Dorvane_artefacts/Release/Standalone/Dorvane"
