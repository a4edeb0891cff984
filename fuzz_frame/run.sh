#!/usr/bin/env bash
# Builds the reader fuzzer with clang and runs it for a bounded time (default
# 20 s, or the first argument in seconds), seeded with the shipped lists.
# Exits non-zero when the fuzzer finds a crash or a broken invariant.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="$root/build/fuzz_frame"
cmake -S "$root/fuzz_frame" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_frame_readers >/dev/null
corpus="$build/corpus"
mkdir -p "$corpus"
cp -n "$root"/gamedata/data/name/*.txt "$corpus/" 2>/dev/null || true
cd "$build"
./fuzz_frame_readers -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
