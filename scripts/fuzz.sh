#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the libFuzzer targets with clang and runs each for a bounded time.
# A crash, a sanitizer report (undefined behaviour included) or an input that runs longer than
# the per-input time-out (TESSARON_FUZZ_INPUT_TIMEOUT seconds, 10 by default) fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
input_timeout="${TESSARON_FUZZ_INPUT_TIMEOUT:-10}"
dir="$root/build/fuzz"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DTESSARON_FUZZ=ON -DTESSARON_TESTS=OFF -DTESSARON_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" --parallel "${TESSARON_JOBS:-$(nproc)}" --target FuzzTargets
mapfile -t targets < <(find "$dir" -type f -executable -name 'Fuzz*' | sort)
for t in "${targets[@]}"; do
  name="$(basename "$t")"
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seeds="$(find "$root" -path "$root/build" -prune -o -type d -path "*/Fuzz/Seeds/$name" -print | head -1)"
  echo "fuzzing $name for ${seconds}s"
  log="$dir/$name.log"
  "$t" -max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" $seeds 2>"$log" \
    || { tail -50 "$log"; exit 1; }
  # Should a report not halt the target, it still fails the run.
  if grep -q 'runtime error:' "$log"; then
    grep -m1 -B2 -A30 'runtime error:' "$log"
    exit 1
  fi
done
