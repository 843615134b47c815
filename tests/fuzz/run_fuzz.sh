#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while on a copy of
# its seed corpus. Fails on the first crash, hang, leak or broken invariant;
# the input that caused it is left in BUILD-DIR/artifacts/.
#   run_fuzz.sh BUILD-DIR [SECONDS-PER-TARGET]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=${2:-30}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="${CXX:-clang++}" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j 2

# tmpfs if there is one: every run writes and syncs the data files.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
mkdir -p "$build/artifacts"
for target in players settings; do
  work="$build/corpus-$target"
  mkdir -p "$work"
  echo "== fuzz_$target for ${seconds}s"
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$work" "$here/corpus/$target"
done
