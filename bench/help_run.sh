#!/usr/bin/env bash
# Benchmark of help-file loading: generates a seeded help file of 32,000
# lines (about 2.5 MB, markup on most lines, 10,000 keywords), times loading
# it into a document in-process (and a search from the top for the text of
# the last line), measures the peak memory of one load, and
# sets less beside it (`less -F +G` on an 80x25 pseudo-terminal until it
# shows the end of the same file). Not a test: it prints figures and never
# fails on them.
#
# Usage: bench/help_run.sh      (environment: LINES_, KEYWORDS, SEED, RUNS, BUILD, WORK)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
LINES_=${LINES_:-32000}
KEYWORDS=${KEYWORDS:-10000}
SEED=${SEED:-42}
RUNS=${RUNS:-50}
BUILD=${BUILD:-$root/build-bench}
WORK=${WORK:-$BUILD/help-bench-data}

for tool in cmake less /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "bench/help_run.sh: $tool is needed" >&2; exit 1; }
done

echo "== building (Release) in $BUILD"
cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKOV_BENCH=ON -DKOV_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target help-bench-load >/dev/null

mkdir -p "$WORK"
cd "$WORK"
file=BENCH.HLP
/usr/bin/python3 "$root/bench/help_gen.py" "$file" "$LINES_" "$KEYWORDS" "$SEED"
size=$(stat -c %s "$file")
echo "== file: $file, $size bytes, $LINES_ lines, $KEYWORDS keywords, seed $SEED"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

timed=$("$BUILD/bench/help-bench-load" "$file" "$RUNS")
load=$(grep '^lines' <<<"$timed")
search=$(grep '^search' <<<"$timed")
once=$("$BUILD/bench/help-bench-load" "$file" --once)
less_line=$(/usr/bin/python3 "$root/bench/help_less.py" "$file" 20)
echo "load:   $load"
echo "$search"
echo "memory: $once"
echo "less:   $less_line"

/usr/bin/python3 - "$size" "$load" "$once" "$less_line" <<'PY'
import sys
size = int(sys.argv[1])
load = sys.argv[2].split()
once = sys.argv[3].split()
less = sys.argv[4].split()
median = float(load[load.index("median") + 1])
cpu = float(load[load.index("cpu_ms") + 2])
after = int(once[once.index("peak_kib_after") + 1])
before = int(once[once.index("peak_kib_before") + 1])
less_ms = float(less[less.index("median") + 1])
less_cpu = float(less[less.index("cpu_ms") + 2])
less_kib = int(less[less.index("peak_kib") + 1])
limit_kib = (3 * size + 8 * 1024 * 1024) // 1024
print(f"summary: load {median:.2f} ms wall, {cpu:.2f} ms CPU (goal under 25 ms), less to the end {less_ms:.2f} ms wall, {less_cpu:.2f} ms CPU")
print(f"         peak memory {after} KiB, of it {after - before} KiB for the document "
      f"(goal under {limit_kib} KiB = 3 x file + 8 MiB), less {less_kib} KiB")
PY
