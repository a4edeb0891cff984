#!/usr/bin/env bash
# Builds the save-loading, course-file, previous-edition, settings and history-file fuzzers with clang and runs each for
# a bounded time (default 20 s, or the first argument in seconds). Exits
# non-zero when a fuzzer finds a crash, a partly loaded world or a refused
# course that changed the course arrays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="${QV_FUZZ_BUILD:-$root/build/fuzz_load}"
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON >/dev/null
# the build's output is shown only when it fails
cmake --build "$build" --target fuzz_load fuzz_course fuzz_last_dat fuzz_settings fuzz_history >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
mkdir -p "$build/corpus"
# Seeds: one edit of every kind on every file (op, file, region, length, offset),
# an overwrite carrying 8 bytes of data.
if [ -z "$(ls -A "$build/corpus")" ]; then
  for op in 0 1 2 3 4; do
    for file in 0 1 2 3 4; do
      for region in 0 1; do
        printf "\\x0$op\\x0$file\\x0$region\\x08\\x10\\x27\\x00\\x00\\xff\\xff\\xff\\x7f\\x00\\x00\\x00\\x80" \
          >"$build/corpus/seed_${op}_${file}_${region}"
      done
    done
  done
fi
cd "$build"
ASAN_OPTIONS=detect_leaks=0 ./fuzz_load -max_total_time="$seconds" -timeout=60 -rss_limit_mb=8192 \
  -len_control=0 -max_len=64 -print_final_stats=1 corpus 2>&1 | tail -n 12

# The course files: the stage count, then slope files, split at 0x1E bytes.
mkdir -p course_corpus
[ -e course_corpus/seed ] || printf '3\n\x1e0.01\n-0.02\n\x1e0.05,0.07\n\x1e0.1\n' >course_corpus/seed
ASAN_OPTIONS=detect_leaks=0 ./fuzz_course -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
  -print_final_stats=1 course_corpus 2>&1 | tail -n 12

# The previous-edition files: edits of 8 bytes (offset, value) on a valid one.
mkdir -p last_corpus
[ -e last_corpus/seed ] || printf '\x04\x00\x00\x00\x63\x00\x00\x00' >last_corpus/seed
ASAN_OPTIONS=detect_leaks=0 ./fuzz_last_dat -max_total_time="$seconds" -timeout=20 -rss_limit_mb=8192 -max_len=64 \
  -print_final_stats=1 last_corpus 2>&1 | tail -n 12

# The settings files: the first byte picks the file.
mkdir -p settings_corpus
[ -e settings_corpus/seed ] || printf '\x00\x08\x00\x00\x00\x0e\x00\x00\x00' >settings_corpus/seed
ASAN_OPTIONS=detect_leaks=0 ./fuzz_settings -max_total_time="$seconds" -timeout=10 -rss_limit_mb=8192 -max_len=4096 \
  -print_final_stats=1 settings_corpus 2>&1 | tail -n 12

# The history files, behind the byte that picks the reader: a text-line file at
# read position 0 (two dated lines), a graduates archive of three records
# (university 0, year 2), a weather log of two turns asked for its second.
mkdir -p history_corpus
if [ ! -e history_corpus/seed_lines ]; then
  { printf '\x00\x00\x00\x00\x00'
    for tag in '\x01' '\xfe'; do
      printf "$tag\x00\x00\x00\x04\x00\x00\x00\x0f\x00\x00\x00"; head -c 100 /dev/zero | tr '\0' 'a'; printf '\x00'
    done; } >history_corpus/seed_lines
  printf '\x01\x00\x02\x00\x00\x00\x02\x01\x02\x00\x03' >history_corpus/seed_graduates
  printf '\x02\x01\x00\x00\x00\x05\x00\x00\x00\x0f\x00\x00\x00' >history_corpus/seed_weather
  printf '\x01\x00\x00\x00\x05\x00\x00\x00\x05\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00' >>history_corpus/seed_weather
  printf '\x01\x00\x00\x00\x05\x00\x00\x00\x0f\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00' >>history_corpus/seed_weather
fi
# The save's lengths (a log and the archive, cut to 4 bytes) and a kept log.
[ -e history_corpus/seed_cut ] ||
  printf '\x03\x00\x88history\n20 data/tenki/n_s_koukou1.dat\n4 data/r/r.dat\nend\n20 data/tenki/n_s_koukou1.dat\nABCDEFGHIJKLMNOPQRST' \
    >history_corpus/seed_cut
ASAN_OPTIONS=detect_leaks=0 ./fuzz_history -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
  -print_final_stats=1 history_corpus 2>&1 | tail -n 12
