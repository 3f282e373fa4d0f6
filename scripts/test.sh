#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite: a normal build,
# an address/undefined-sanitizer build, and a short run of every fuzz target.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"
# Line tables are enough for test failures and sanitizer traces, and keep the two trees small on disk.
lines=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

bash "$root/scripts/build.sh" "$root/build/test" -DTESSARON_WERROR=ON "${lines[@]}"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"

bash "$root/scripts/build.sh" "$root/build/asan" -DTESSARON_WERROR=ON -DTESSARON_SANITIZE=ON -DTESSARON_BENCHMARKS=OFF "${lines[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs"

# A short campaign run of the main job under the sanitizers: two in-game years.
scratch="$(mktemp -d)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$root/build/asan/Engine/Launch/tessaron" --content "$root/Content" --saved "$scratch" --headless --days 720
rm -rf "$scratch"

bash "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
