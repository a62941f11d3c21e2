#!/usr/bin/env bash
# Installs what is needed and runs every check: the formatting of the tree; unit, scenario,
# end-to-end and conformance tests under AddressSanitizer + UndefinedBehaviorSanitizer; the
# server, transport and end-to-end tests under ThreadSanitizer; the release build of the programs
# and benchmarks with a smoke run of each benchmark; short fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
# Each stage's start, in seconds since this script began, so that a slow stage shows in the log.
stage() { echo "== $1 (at ${SECONDS}s)"; }

bash scripts/install-deps.sh

# Official Socket.IO peers for the conformance tests, pinned by the committed lock file.
if [ -f tests/conformance/package-lock.json ]; then
  (cd tests/conformance && npm ci --no-audit --no-fund --loglevel=error)
fi

stage "format: clang-format --dry-run over our sources"
mapfile -t sources < <(find . \( -name node_modules -o -name .git -o -path './build*' \) -prune -o \
                         -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
clang-format --dry-run --Werror "${sources[@]}" ||
  { echo "Formatting differs from .clang-format: run clang-format -i on the files named above."; exit 1; }

stage asan
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
  ctest --preset asan -j "$jobs"

# Reports go to files so that those of the server and client processes the end-to-end tests
# start count as well, whatever those tests make of the processes' exit codes.
stage tsan
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
reports="$root/build/tsan/reports"
rm -rf "$reports"
mkdir -p "$reports"
TSAN_OPTIONS="log_path=$reports/tsan" ctest --preset tsan -j "$jobs"
if compgen -G "$reports/tsan*" > /dev/null; then
  cat "$reports"/tsan*
  echo "ThreadSanitizer reported the races above."
  exit 1
fi

# The programs and the benchmarks only: the tests ran under the sanitizers above, and building
# them once more at -O2 would take most of this stage.
stage release
cmake --preset release -DHOLDEM_BUILD_TESTS=OFF -DHOLDEM_BUILD_BENCH=ON
cmake --build --preset release -j "$jobs"
# Benchmarks only as smoke runs: each must start, run once and exit cleanly.
for bench in build/release/bench/holdem-bench-*; do
  [ -x "$bench" ] || continue
  echo "== smoke: $(basename "$bench")"
  "$bench" --benchmark_min_time=0.001 > /dev/null
done

# Fuzz targets: a bounded run each, from the committed seed corpora, as many at once as there are
# cores (each run uses one).
fuzz_one() {
  local target=$1 seconds=$2
  local name corpus stem seeds
  name=$(basename "$target")
  corpus=$(mktemp -d)
  stem=${name#holdem-fuzz-}
  seeds="$root/fuzz/corpus/${stem//-/_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "== fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2> "$corpus.log"; then
    echo "== fuzz: $name failed"
    tail -n 60 "$corpus.log"
    return 1
  fi
  rm -rf "$corpus" "$corpus.log"
}
if ls fuzz/fuzz_*.cpp > /dev/null 2>&1; then
  stage fuzz
  cmake --preset fuzz
  targets=$(cmake --build --preset fuzz --target help | grep -o 'holdem-fuzz-[a-z0-9-]*' | sort -u)
  cmake --build --preset fuzz -j "$jobs" --target $targets
  seconds=${HOLDEM_FUZZ_SECONDS:-30}
  fuzz_failed=0
  for target in build/fuzz/fuzz/holdem-fuzz-*; do
    [ -x "$target" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || fuzz_failed=1; done
    fuzz_one "$target" "$seconds" &
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || fuzz_failed=1; done
  [ "$fuzz_failed" -eq 0 ] || exit 1
fi

echo "All tests passed (${SECONDS}s)."
