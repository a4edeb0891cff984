#!/usr/bin/env bash
# Builds the save-loading, course-file, previous-edition, settings, history-file and history-page fuzzers with clang and runs each for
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
cmake --build "$build" --target fuzz_load fuzz_course fuzz_last_dat fuzz_settings fuzz_history fuzz_pages >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
mkdir -p "$build/corpus"
# Seeds (op, file, region, length, offset; an overwrite carries 8 bytes of
# data): a file removed, shortened and lengthened (refused by the size
# checks, one file each), and overwrites of every file.
if [ -z "$(ls -A "$build/corpus")" ]; then
  for op in 0 1 2; do
    printf "\\x0$op\\x0$op\\x00\\x08\\x10\\x27\\x00\\x00" >"$build/corpus/seed_${op}"
  done
  for op in 3 4; do
    for file in 0 1 2 3 4; do
      for region in 0 1; do
        printf "\\x0$op\\x0$file\\x0$region\\x08\\x10\\x27\\x00\\x00\\xff\\xff\\xff\\x7f\\x00\\x00\\x00\\x80" \
          >"$build/corpus/seed_${op}_${file}_${region}"
      done
    done
  done
  # Past the size checks: overwrites of the team and year fields of a record
  # in every file with zeros (a zero-filled record passes the range checks),
  # with -1 and with a value just past a table, and four overwrites at once.
  for file in 0 1 2 3 4; do
    { printf "\\x03\\x0$file\\x01\\x0f\\x34\\x12\\x00\\x05"; head -c 15 /dev/zero; } >"$build/corpus/seed_zero_$file"
    printf "\\x03\\x0$file\\x01\\x0f\\x21\\x43\\x00\\x07" >"$build/corpus/seed_minus_$file"
    head -c 15 /dev/zero | tr '\000' '\377' >>"$build/corpus/seed_minus_$file"
    printf "\\x03\\x0$file\\x01\\x04\\x99\\x00\\x00\\x02\\xc5\\x06\\x00\\x00" >"$build/corpus/seed_past_$file"
  done
  printf '\x03\x00\x01\x04\x01\x00\x00\x00\x28\x00\x00\x00\x03\x02\x01\x04\x02\x00\x00\x00\xc5\x06\x00\x00' \
    >"$build/corpus/seed_four"
  printf '\x03\x01\x01\x04\x03\x00\x00\x00\x2f\x00\x00\x00\x03\x04\x00\x04\x10\x00\x00\x00\x00\x00\x00\x00' \
    >>"$build/corpus/seed_four"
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
if [ ! -e last_corpus/seed ]; then
  printf '\x04\x00\x00\x00\x63\x00\x00\x00' >last_corpus/seed
  # Past the size check (edits that keep the size): a runner of university 5
  # in the first slot and one in the last slot (accepted), a grade, a
  # university, a row count, a stage count, a year and a weather out of range.
  printf '\xfc\xbb\x00\x00\x02\x00\x00\x00\xf4\xbb\x00\x00\x05\x00\x00\x00' >last_corpus/seed_runner
  printf '\x04\x74\x62\x00\x04\x00\x00\x00\xfc\x73\x62\x00\x27\x00\x00\x00' >last_corpus/seed_last_slot
  printf '\xfc\xbb\x00\x00\x09\x00\x00\x00\xf4\xbb\x00\x00\x05\x00\x00\x00' >last_corpus/seed_grade
  printf '\xfc\xbb\x00\x00\x01\x00\x00\x00\xf4\xbb\x00\x00\x4d\x00\x00\x00' >last_corpus/seed_univ
  printf '\x94\xbb\x00\x00\x2d\x01\x00\x00' >last_corpus/seed_rows
  printf '\x04\x00\x00\x00\x00\x00\x00\x00' >last_corpus/seed_stages
  printf '\x00\x00\x00\x00\x00\x00\x00\x00' >last_corpus/seed_year
  printf '\xd8\xbb\x00\x00\x07\x00\x00\x00' >last_corpus/seed_weather
fi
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

# The history pages, behind the byte that picks the reader, each seed of its
# file's exact size (year 2, the rest as a game leaves it or zero): a commit
# record of two of the three files, comparison records holding no record, a
# weather log holding 5 May of year 2, a school summary, a meet summary, a
# top ten (national meet) and two winners records (university side).
pages="pages_corpus"
mkdir -p "$pages"
if [ ! -e "$pages/seed_commit" ]; then
  printf '\x00commit\nsave/save3.dat\nsave/race_files.dat\nend\n' >"$pages/seed_commit"
  norecord_rows() { printf '\x00\x00\x00\x00\x04\xf9\x15\x41%.0s' $(seq 6000); }  # 6000 x 360001.0
  { printf '\x01'; norecord_rows; head -c 680 /dev/zero; norecord_rows; head -c 17 /dev/zero; } >"$pages/seed_hikaku"
  { printf '\x02\x04'
    printf '\x02\x00\x00\x00\x04\x00\x00\x00\x19\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00'
    printf '\x02\x00\x00\x00\x05\x00\x00\x00\x05\x00\x00\x00\x03\x00\x00\x00\x01\x00\x00\x00'; } >"$pages/seed_weather"
  { printf '\x03\x01\x02\x00\x00\x00\x00\x00\x00\x00'; head -c 668 /dev/zero; } >"$pages/seed_school"
  { printf '\x04\x01\x02\x00\x00\x00'; head -c 21736 /dev/zero; } >"$pages/seed_meet"
  { printf '\x05\x01\x02\x00\x00\x00'; head -c 7600 /dev/zero; } >"$pages/seed_top10"
  { printf '\x06\x01'
    printf '\x01\x00\x00\x00\x82\xa0\x82\xa2\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xb0\x40'
    printf '\x02\x00\x00\x00\x82\xa4\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\xb0\x40'; } >"$pages/seed_winners"
fi
ASAN_OPTIONS=detect_leaks=0 ./fuzz_pages -max_total_time="$seconds" -timeout=10 -rss_limit_mb=8192 -max_len=131072 \
  -print_final_stats=1 "$pages" 2>&1 | tail -n 12
