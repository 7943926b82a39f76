#!/usr/bin/env bash
# Benchmark of batch lookups: 100 000 callsigns of the 1.5-million database
# looked up by one `tavlin -b`, end to end through pipes
# (cat batch.txt | tavlin -p db -b | cat > answers.txt), next to the
# whole-process time of a single lookup. Reuses the data of bench/run.sh
# when it is there (same BUILD, WORK, COUNT and SEED). Not a test.
#
# Usage: bench/batch.sh          (environment: COUNT, SEED, RUNS, BUILD, WORK)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
COUNT=${COUNT:-1500000}
SEED=${SEED:-42}
RUNS=${RUNS:-7}
BUILD=${BUILD:-$root/build-bench}
WORK=${WORK:-$BUILD/bench-data}

SOURCE=${KOV_BENCH_SOURCE:-$root}   # the CMake project to configure
for tool in cmake python3; do
  command -v "$tool" >/dev/null || { echo "bench/batch.sh: $tool is needed" >&2; exit 1; }
done
echo "== building (Release) in $BUILD"
cmake -S "$SOURCE" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKOV_BENCH=ON -DKOV_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target tavlin tavlin-build tavlin-bench-gen tavlin-bench-empty >/dev/null
bin=$BUILD/bin
bb=$BUILD/bench

mkdir -p "$WORK"
cd "$WORK"
if [ ! -f db/tavlin_c.idx ] || [ ! -f batch.txt ] || [ "$(cat count 2>/dev/null)" != "$COUNT $SEED" ]; then
  echo "== data: $COUNT callsigns, seed $SEED"
  rm -rf db && mkdir -p db
  "$bb/tavlin-bench-gen" "$WORK" "$COUNT" "$SEED" 200
  "$bin/tavlin-build" -p db --csv base.csv >/dev/null
  "$bin/tavlin-build" -p db --append --csv extra.csv >/dev/null
  echo "$COUNT $SEED" > count
fi

out=$WORK/batch-results.txt
python3 - "$bin/tavlin" "$bb/tavlin-bench-empty" "$RUNS" <<'PY' | tee "$out"
import os, statistics, subprocess, sys, time
tavlin, empty, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
lines = sum(1 for _ in open("batch.txt"))
print(f"load average before timing: {' '.join(open('/proc/loadavg').read().split()[:3])} on {os.cpu_count()} cores")
pipeline = f"cat batch.txt | {tavlin} -p db -b | cat > answers.txt"
times = []
for _ in range(runs):
    t0 = time.perf_counter()
    subprocess.run(["bash", "-c", pipeline], check=True)
    times.append(time.perf_counter() - t0)
answers = open("answers.txt", encoding="utf-8").read().splitlines()
errors = sum(1 for a in answers if "\tERROR" in a)
med, best = statistics.median(times), min(times)
print(f"batch: {lines} callsigns, {len(answers)} answers ({errors} ERROR), {runs} runs")
print(f"batch: median {med:.3f} s ({lines / med:,.0f} lookups/s, {med / lines * 1e6:.1f} us each), "
      f"fastest {best:.3f} s ({lines / best:,.0f} lookups/s)")
# Beside it, single lookups as whole processes (the 0.8 ms a caller pays
# per callsign without -b), and the floor: a static empty program.
found = open("found.txt").readline().strip()
def per_run(cmd, n=200):
    ts = []
    for _ in range(n):
        t0 = time.perf_counter()
        subprocess.run(cmd, check=False)
        ts.append(time.perf_counter() - t0)
    return statistics.median(ts)
single = per_run([tavlin, "-p", "db", "-f", "x.res", found])
floor = per_run([empty])
print(f"single lookup, whole process: median {single * 1000:.3f} ms ({1 / single:,.0f} lookups/s); "
      f"static empty program {floor * 1000:.3f} ms")
print(f"batch is {single / (med / lines):,.0f} x the single-process rate")
PY
echo "results in $out"
