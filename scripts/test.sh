#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test (unit, layer and end-to-end). Then the fuzz targets: built
# with clang in build-fuzz and each fuzzed for a few seconds from its
# committed seeds, as the ctests of the label "fuzz" (without clang and
# libFuzzer those tests report themselves skipped, saying why).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DKOV_SANITIZE=ON
cd "$here/build-asan"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j"$(nproc)" --timeout 300

fuzz_compiler=()
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  fuzz_compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
else
  echo "test.sh: no clang here: the fuzz tests will report themselves skipped"
fi
cmake -S "$here" -B "$here/build-fuzz" "${fuzz_compiler[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOV_SANITIZE=ON -DKOV_FUZZ=ON -DKOV_TESTS=OFF >/dev/null
cmake --build "$here/build-fuzz" -j"$(nproc)" --target kov_fuzz_targets
cd "$here/build-fuzz"
# The fuzzers' own leak and error reports decide; abort_on_error would
# hide the crash input libFuzzer saves.
unset ASAN_OPTIONS UBSAN_OPTIONS
start=$(date +%s)
ctest --output-on-failure -j"$(nproc)" -L fuzz --timeout 300
echo "test.sh: fuzz label took $(( $(date +%s) - start )) s"
