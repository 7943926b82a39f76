#!/usr/bin/env bash
# Randomized damage run of the callsign lookup at a large count: that many
# randomly damaged copies of a small database, a third of its callsigns
# looked up in each (found, missing, appended, before and after every key).
# Fails when a lookup ends outside the message table or delivers, with
# success, a record of another licensee. Prints the tally of outcomes.
#
# Usage: scripts/damage-run.sh [RUNS [SEED]]   (default 100000 and 1)
#        BUILD=dir picks the build directory (default build-asan).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build-asan}
tests=$build/lookup/lookup_tests
if [[ ! -x $tests ]]; then
  echo "damage-run: $tests is not built (cmake --build $build -t lookup_tests)" >&2
  exit 1
fi
TAVLIN_DAMAGE_RUNS=${1:-100000} TAVLIN_DAMAGE_SEED=${2:-1} \
  "$tests" --gtest_filter='LookupMutation.*' --gtest_brief=1
