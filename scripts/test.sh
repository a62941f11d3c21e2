#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: unit, scenario, end-to-end and
# conformance tests under AddressSanitizer + UndefinedBehaviorSanitizer, then short fuzz and
# benchmark smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/install-deps.sh

# Official Socket.IO peers for the conformance tests, pinned by the committed lock file.
if [ -f tests/conformance/package-lock.json ]; then
  (cd tests/conformance && npm ci --no-audit --no-fund --loglevel=error)
fi

cmake --preset asan
cmake --build --preset asan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
ctest --preset asan -j "$jobs"

# Benchmarks only as smoke runs: each must start, run once and exit cleanly.
for bench in build/asan/bench/holdem-bench-*; do
  [ -x "$bench" ] || continue
  echo "== smoke: $(basename "$bench")"
  "$bench" --benchmark_min_time=0.001 > /dev/null
done

# Fuzz targets: a bounded run each, from the committed seed corpora.
if ls fuzz/fuzz_*.cpp > /dev/null 2>&1; then
  cmake --preset fuzz
  targets=$(cmake --build --preset fuzz --target help | grep -o 'holdem-fuzz-[a-z0-9-]*' | sort -u)
  cmake --build --preset fuzz -j "$jobs" --target $targets
  seconds=${HOLDEM_FUZZ_SECONDS:-30}
  for target in build/fuzz/fuzz/holdem-fuzz-*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    stem=${name#holdem-fuzz-}
    seeds="$root/fuzz/corpus/${stem//-/_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "== fuzz: $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2> "$corpus.log" \
      || { tail -n 60 "$corpus.log"; exit 1; }
    rm -rf "$corpus" "$corpus.log"
  done
fi

echo "All tests passed."
