#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the libFuzzer targets with clang and runs each for a bounded time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
dir="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARON_FUZZ=ON -DTESSARON_TESTS=OFF -DTESSARON_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target FuzzTargets
mapfile -t targets < <(find "$dir" -type f -executable -name 'Fuzz*' | sort)
for t in "${targets[@]}"; do
  name="$(basename "$t")"
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seeds="$(find "$root" -path "$root/build" -prune -o -type d -path "*/Fuzz/Seeds/$name" -print | head -1)"
  echo "fuzzing $name for ${seconds}s"
  "$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" $seeds 2>"$dir/$name.log" \
    || { tail -50 "$dir/$name.log"; exit 1; }
done
