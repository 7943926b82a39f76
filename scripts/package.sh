#!/usr/bin/env bash
# Builds the Debian package of kovhelp, tavlin and tavlin-build from a
# release build in build-deb/ (no tests) and prints the package's path:
#   scripts/package.sh
#   sudo apt install ./build-deb/kovhelp-tavlin_*.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" build-deb -DCMAKE_BUILD_TYPE=Release -DKOV_TESTS=OFF >/dev/null
cd "$here/build-deb"
rm -f kovhelp-tavlin_*.deb
cpack >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
ls "$here"/build-deb/kovhelp-tavlin_*.deb
