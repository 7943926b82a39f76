#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only when run as
# root and only those that are missing), then configures and builds.
#   scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build directory}
shift

packages=(build-essential cmake pkg-config libncurses-dev libgtest-dev
          libvterm-dev libbenchmark-dev ncurses-term tmux
          python3 python3-dbfread python3-dbf dbview
          mandoc groff-base man-db dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "setup: missing Debian packages (run as root to install them): ${missing[*]}" >&2
  fi
fi

cmake -S "$here" -B "$here/$build" "$@" >/dev/null
cmake --build "$here/$build" -j"$(nproc)"
