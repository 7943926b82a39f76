#!/usr/bin/env bash
# Builds the programs and runs the main job on the bundled defaults: on a
# terminal, kovhelp opens its own manual (quit with Esc); without one it says
# how to open it. Then a lookup of a callsign in the bundled sample database,
# its 256-byte result printed as text.
#   scripts/run.sh [CALLSIGN]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" build -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF >/dev/null
bin="$here/build/bin"
call=${1:-KF8EMU}

if [ -t 0 ] && [ -t 1 ]; then
    # The manual lies beside the program; KOVHELP tells kovhelp where.
    KOVHELP="$bin" "$bin/kovhelp"
else
    echo "== kovhelp '?'"
    "$bin/kovhelp" '?'
    echo
    echo "kovhelp needs a terminal of at least 80x25. To read its manual in it:"
    echo "    KOVHELP=$bin $bin/kovhelp"
fi
echo
echo "== tavlin -p build/sample-db -f result.res $call"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
(cd "$work" && "$bin/tavlin" -p "$here/build/sample-db" -f result.res "$call") || status=$?
echo "exit status $status"
"$bin/tavlin-build" --show "$work/result.res"
