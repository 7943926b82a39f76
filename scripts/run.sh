#!/usr/bin/env bash
# Builds the programs and runs the main job on the bundled defaults.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" build -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF
exec "$here/build/bin/kovhelp" '?'
