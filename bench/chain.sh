#!/usr/bin/env bash
# What the index's extension chain costs a lookup, to choose how long a chain
# tavlin-build --append lets grow before it folds it into the sorted blocks
# (DBB_FOLD_BLOCKS in dbbuild/dbbuild.h). Builds a seeded database of COUNT
# callsigns, then for each K in BLOCKS a copy with K blocks of callsigns
# appended with --no-fold, and times lookups of callsigns in the sorted
# blocks: in process (median of 100 000) and whole process (hyperfine
# median). Not a test: it measures and never fails on a figure.
#
# Usage: bench/chain.sh    (environment: COUNT, SEED, BLOCKS, RUNS, BUILD, WORK)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
COUNT=${COUNT:-1500000}
SEED=${SEED:-42}
BLOCKS=${BLOCKS:-"0 1 2 4 8 16 32 64 128 364"}
RUNS=${RUNS:-100}
BUILD=${BUILD:-$root/build-bench}
WORK=${WORK:-$BUILD/chain-data}

for tool in cmake hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "bench/chain.sh: $tool is needed" >&2; exit 1; }
done
cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKOV_BENCH=ON -DKOV_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target tavlin tavlin-build tavlin-bench-gen tavlin-bench-lookup >/dev/null
bin=$BUILD/bin
bb=$BUILD/bench

max=0
for k in $BLOCKS; do ((k > max)) && max=$k; done
per_block=55  # entries in one index block
rm -rf "$WORK"
mkdir -p "$WORK/db"
cd "$WORK"
"$bb/tavlin-bench-gen" "$WORK" "$COUNT" "$SEED" $((max * per_block))
"$bin/tavlin-build" -p db --csv base.csv >/dev/null
found=$(sed -n 500p found.txt)

echo "$COUNT callsigns; load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf '%8s %14s %12s %14s\n' "blocks" "in-process us" "idx blocks" "process ms"
for k in $BLOCKS; do
  rm -rf dbk
  mkdir dbk
  cp db/callsign.dat db/tavlin_c.idx dbk/
  if ((k > 0)); then
    head -n $((k * per_block + 1)) extra.csv >part.csv
    "$bin/tavlin-build" -p dbk --append --no-fold --csv part.csv >/dev/null
  fi
  "$bb/tavlin-bench-lookup" dbk . --benchmark_filter=BM_found --benchmark_format=json >inproc.json 2>/dev/null
  hyperfine -N -i --runs "$RUNS" --warmup 10 --export-json whole.json \
    "$bin/tavlin -p dbk -f x.res $found" >/dev/null 2>&1
  python3 - "$k" <<'PY'
import json, sys
b = json.load(open("inproc.json"))["benchmarks"][0]
w = json.load(open("whole.json"))["results"][0]
print(f"{sys.argv[1]:>8} {b['median_us']:14.2f} {b['idx_blocks']:12.1f} {w['median'] * 1000:14.3f}")
PY
done
rm -rf dbk
