#!/usr/bin/env bash
# Builds the reader fuzzers with clang and runs each for a bounded time
# (default 20 s, or the first argument in seconds), seeded with the shipped
# lists, figures and images.
# Exits non-zero when the fuzzer finds a crash or a broken invariant.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="$root/build/fuzz_frame"
cmake -S "$root/fuzz_frame" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON >/dev/null
# the build's output is shown only when it fails
cmake --build "$build" --target fuzz_frame_readers fuzz_frame_figures fuzz_frame_images >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
corpus="$build/corpus"
mkdir -p "$corpus"
cp -n "$root"/gamedata/data/name/*.txt "$corpus/" 2>/dev/null || true
cd "$build"
./fuzz_frame_readers -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 12

# The figures: a PMX model and a VMD motion, each behind the byte that picks its reader.
figures="$build/corpus_figures"
mkdir -p "$figures"
[ -e "$figures/seed_pmx" ] || { printf '\x01' && cat "$root/gamedata/mmd/test00.pmx"; } >"$figures/seed_pmx"
[ -e "$figures/seed_vmd" ] || { printf '\x00' && cat "$root/gamedata/mmd/test00000.vmd"; } >"$figures/seed_vmd"
./fuzz_frame_figures -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$figures" 2>&1 | tail -n 12

# The images: the shipped PNG files.
images="$build/corpus_images"
mkdir -p "$images"
cp -n "$root"/gamedata/gazou/*.png "$images/" 2>/dev/null || true
./fuzz_frame_images -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$images" 2>&1 | tail -n 12
