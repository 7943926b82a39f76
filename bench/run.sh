#!/usr/bin/env bash
# Benchmark of the callsign lookup: builds a seeded synthetic database of
# 1.5 million callsigns and measures build time, file sizes, whole-process
# lookups (hyperfine, next to a static empty program, sqlite3 and look, each
# started as a user starts it), in-process lookups and batch lookups
# (bench/batch.sh). Not a test: it measures and never fails on a figure.
#
# Usage: bench/run.sh            (environment: COUNT, SEED, RUNS, BUILD, WORK)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
COUNT=${COUNT:-1500000}
SEED=${SEED:-42}
RUNS=${RUNS:-200}
BUILD=${BUILD:-$root/build-bench}
WORK=${WORK:-$BUILD/bench-data}
SOURCE=${KOV_BENCH_SOURCE:-$root}   # the CMake project to configure

for tool in cmake hyperfine sqlite3 look python3; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is needed" >&2; exit 1; }
done

echo "== building (Release) in $BUILD"
cmake -S "$SOURCE" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKOV_BENCH=ON -DKOV_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target tavlin tavlin-build tavlin-bench-gen tavlin-bench-empty tavlin-bench-lookup >/dev/null
bin=$BUILD/bin
bb=$BUILD/bench

rm -rf "$WORK"
mkdir -p "$WORK/db"
cd "$WORK"
out=$WORK/results.txt
: >"$out"
say() { echo "$*" | tee -a "$out"; }
now() { date +%s.%N; }

say "== data: $COUNT callsigns, seed $SEED"
"$bb/tavlin-bench-gen" "$WORK" "$COUNT" "$SEED" 200
echo "$COUNT $SEED" > count   # bench/batch.sh reuses this data

t0=$(now)
"$bin/tavlin-build" -p db --csv base.csv >/dev/null
t1=$(now)
"$bin/tavlin-build" -p db --append --csv extra.csv >/dev/null
t2=$(now)
say "build:  $(python3 -c "print(f'{$t1-$t0:.2f}')") s full build, $(python3 -c "print(f'{$t2-$t1:.2f}')") s append of 200"
say "sizes:  callsign.dat $(stat -c %s db/callsign.dat) bytes, tavlin_c.idx $(stat -c %s db/tavlin_c.idx) bytes"
"$bin/tavlin-build" -p db --check | tee -a "$out"

echo "== peers: sqlite3 table with an index, sorted text for look"
sqlite3 calls.sqlite <<'SQL'
CREATE TABLE calls(call TEXT, lastname TEXT, suffix TEXT, firstname TEXT, initial TEXT,
  expdate TEXT, birdate TEXT, addr1 TEXT, addr2 TEXT, city TEXT, state TEXT, zip TEXT,
  lclass TEXT, oldcall TEXT, deleted TEXT);
.mode csv
.import --skip 1 base.csv calls
.import --skip 1 extra.csv calls
CREATE UNIQUE INDEX calls_call ON calls(call);
SQL
say "sizes:  calls.sqlite $(stat -c %s calls.sqlite) bytes, sorted.txt $(stat -c %s sorted.txt) bytes"

found=$(sed -n 500p found.txt)
missing=$(sed -n 500p missing.txt)
chain=$(sed -n 100p chain.txt)

hf() {  # name, then the command; median in ms into the results
  local name=$1; shift
  hyperfine -N -i --runs "$RUNS" --warmup 20 --export-json "hf-$name.json" "$@" >/dev/null 2>&1
  python3 - "$name" "hf-$name.json" <<'PY' | tee -a "$out"
import json, sys
r = json.load(open(sys.argv[2]))["results"][0]
print(f"{sys.argv[1]:<22} median {r['median']*1000:8.3f} ms   mean {r['mean']*1000:8.3f} ms   fastest {r['min']*1000:8.3f} ms")
PY
}

# look(1) compares in the collating order of the locale; sorted.txt is in
# byte order, so a user runs it with the C locale set in the environment.
# Starting it through env(1) would time a second program as well.
export LC_ALL=C
say "load average before timing: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
say "== whole process, $RUNS runs each (found $found, missing $missing, chain $chain)"
hf empty-program   "$bb/tavlin-bench-empty"
hf tavlin-found    "$bin/tavlin -p db -f x.res $found"
hf tavlin-missing  "$bin/tavlin -p db -f x.res $missing"
hf tavlin-chain    "$bin/tavlin -p db -f x.res $chain"
hf sqlite3-found   "sqlite3 calls.sqlite \"SELECT * FROM calls WHERE call='$found'\""
hf look-found      "look $found| sorted.txt"
"$bin/tavlin-build" --show x.res >/dev/null

say "== whole process, interleaved: $RUNS rounds of one run each (load drift hits all alike)"
python3 "$root/bench/interleave.py" "$RUNS" --json interleaved.json "$bb/tavlin-bench-empty" \
  "$bin/tavlin -p db -f x.res $found" "$bin/tavlin -p db -f x.res $missing" \
  "$bin/tavlin -p db -f x.res $chain" \
  "sqlite3 calls.sqlite \"SELECT * FROM calls WHERE call='$found'\"" \
  "look $found| sorted.txt" | tee -a "$out"

say "== in process (100k lookups each, warm)"
"$bb/tavlin-bench-lookup" db . --benchmark_counters_tabular=true 2>&1 | tee -a "$out"

python3 - <<'PY' | tee -a "$out"
import json
names = ["empty-program", "tavlin-found", "tavlin-missing", "tavlin-chain", "sqlite3-found", "look-found"]
hf = {n: json.load(open(f"hf-{n}.json"))["results"][0]["median"] for n in names}
# The interleaved medians, in the order the commands were given above.
il = dict(zip(names, json.load(open("interleaved.json")).values()))
print("== goals (interleaved medians; hyperfine's in brackets)")
for n in ["tavlin-found", "tavlin-missing", "tavlin-chain"]:
    r = lambda m, peer: f"{m[n] / m[peer]:5.2f}"
    ratio = il[n] / il["empty-program"]
    print(f"{n:<16} {ratio:5.2f} ({r(hf, 'empty-program')}) x the static empty program "
          f"({'within' if ratio <= 1.10 else 'OVER'} 10%), "
          f"{r(il, 'sqlite3-found')} ({r(hf, 'sqlite3-found')}) x sqlite3, "
          f"{r(il, 'look-found')} ({r(hf, 'look-found')}) x look")
PY
echo "== batch lookups (bench/batch.sh)"
BUILD=$BUILD WORK=$WORK COUNT=$COUNT SEED=$SEED "$root/bench/batch.sh" | tee -a "$out"
echo "results in $out"
