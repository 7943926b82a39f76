#!/usr/bin/env bash
# Benchmark of the viewer beside less on the generated 32,000-line help file
# (bench/help_gen.py): start to the first page, a search from the top to the
# text of the last line, bytes written for a cursor move and a page move, peak
# memory, CPU while idle. Not a test: it prints figures and never fails on them.
#
# Usage: bench/viewer_run.sh     (environment: LINES_, KEYWORDS, SEED, RUNS, BUILD, WORK)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
LINES_=${LINES_:-32000}
KEYWORDS=${KEYWORDS:-10000}
SEED=${SEED:-42}
RUNS=${RUNS:-20}
BUILD=${BUILD:-$root/build-bench}
WORK=${WORK:-$BUILD/viewer-bench-data}

for tool in cmake less /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "bench/viewer_run.sh: $tool is needed" >&2; exit 1; }
done

echo "== building kovhelp (Release) in $BUILD"
cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target kovhelp >/dev/null

mkdir -p "$WORK"
cd "$WORK"
file=BENCH.HLP
/usr/bin/python3 "$root/bench/help_gen.py" "$file" "$LINES_" "$KEYWORDS" "$SEED"
last=$((LINES_ - 1))
echo "== file: $file, $(stat -c %s "$file") bytes, $LINES_ lines, $KEYWORDS keywords, seed $SEED"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# The last line begins with its topic name, which no earlier line holds.
/usr/bin/python3 "$root/bench/viewer_bench.py" "$BUILD/bin/kovhelp" "$file" "TOPIC-$last " "$RUNS"
