#!/usr/bin/env bash
# One fuzz target as a ctest (label "fuzz"): runs it for a fixed time from
# its committed seeds, in a fresh scratch corpus, so that a fault in a
# parser shows up in every test run and not only when someone fuzzes.
#   fuzz-run.sh NAME PROGRAM SEEDS WORK SECONDS
#   fuzz-run.sh --skip REASON NAME     (no fuzzer here: reported as skipped)
# A crash, leak or slow input fails the test; its input is kept as
# WORK/artifacts/NAME-crash-* (replay: PROGRAM FILE).
set -euo pipefail
if [ "${1:-}" = "--skip" ]; then
  echo "skipped: fuzz target $3 not built: $2"
  exit 77
fi
name=$1 program=$2 seeds=$3 work=$4 seconds=$5
corpus=$work/corpus/$name
rm -rf "$corpus" "$work/artifacts/$name-"*
mkdir -p "$corpus" "$work/artifacts"
dirs=("$corpus")
if [ -d "$seeds" ]; then
  dirs+=("$seeds")
else
  echo "note: no seeds for $name (expected in $seeds)"
fi
# New inputs go to the scratch corpus (the first directory), never into the
# committed seeds. -timeout: one input may take this long (sanitizers, a
# loaded machine) before it counts as a hang. libFuzzer's own exit code for
# a fault is 77, which ctest would read as "skipped": every fault exits 1.
# The files a target writes for each input go to a scratch directory of
# this run (in memory where there is /dev/shm), removed afterwards.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$shm/kov-fuzz.XXXXXX")   # short: see testing/fuzz_files.h
trap 'rm -rf "$scratch"' EXIT
status=0
KOV_FUZZ_SCRATCH=$scratch "$program" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
  -error_exitcode=1 -timeout_exitcode=1 \
  -artifact_prefix="$work/artifacts/$name-" -print_final_stats=1 "${dirs[@]}" || status=$?
exit "$status"
