#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc)
# Warnings are errors here: a new one fails the run (and CI).
cmake --preset debug-asan -DQV_WERROR=ON >/dev/null
cmake --build --preset debug-asan -j "$jobs"
# Leaks are checked by the kit's tests (see tests/CMakeLists.txt); elsewhere
# the exit scan of the world tables would cost seconds per test process.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The long soak (label soak) runs only when asked: ctest -L soak.
ctest --test-dir build/asan -j "$jobs" --output-on-failure -LE soak "$@"

# Bounded fuzz runs of the file readers (clang's libFuzzer).
if command -v clang++ >/dev/null; then
  ./fuzz_frame/run.sh 20
  ./fuzz/run.sh 20
fi
