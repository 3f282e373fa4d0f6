#!/usr/bin/env bash
# Installs what is needed, builds the game and runs its main job on the bundled content.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build/release" -DTESSARON_TESTS=OFF -DTESSARON_BENCHMARKS=OFF
exec "$root/build/release/Engine/Launch/tessaron" --content "$root/Content" "$@"
