#!/usr/bin/env bash
# Builds the save-loading fuzzer with clang and runs it for a bounded time
# (default 20 s, or the first argument in seconds). Exits non-zero when the
# fuzzer finds a crash or a partly loaded world.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="$root/build/fuzz_load"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_load >/dev/null
mkdir -p "$build/corpus"
cd "$build"
ASAN_OPTIONS=detect_leaks=0 ./fuzz_load -max_total_time="$seconds" -timeout=60 -rss_limit_mb=8192 \
  -print_final_stats=1 corpus 2>&1 | tail -n 12
