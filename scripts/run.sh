#!/usr/bin/env bash
# Installs what is needed, builds the game and plays the bundled campaign for ten in-game years
# (twelve months of thirty days), printing its summary. Extra options go to the main job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DTESSARON_TESTS=OFF -DTESSARON_BENCHMARKS=OFF
exec "$root/build/release/Engine/Launch/tessaron" --content "$root/Content" --headless --days 3600 "$@"
