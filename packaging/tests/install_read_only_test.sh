#!/usr/bin/env bash
# install_read_only_test.sh BUILD_DIR: an install into a prefix the user may
# not write fails, with cmake's own message naming the place, and leaves the
# prefix empty. Root may write anywhere, so as root the install runs as the
# unprivileged user nobody.
set -uo pipefail
build=${1:?build directory}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kov-readonly.XXXXXX")
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
fail() { echo "install_read_only_test: $*" >&2; exit 1; }

prefix=$scratch/ro
mkdir -p "$prefix"
chmod 0555 "$prefix"
run=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "install_read_only_test: setpriv is missing" >&2; exit 77; }
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 0755 "$scratch"
  # nobody must be able to read the build's install rules, or the test
  # would show that instead.
  "${run[@]}" test -r "$build/cmake_install.cmake" ||
    { echo "install_read_only_test: user nobody cannot read $build" >&2; exit 77; }
fi

"${run[@]}" cmake --install "$build" --prefix "$prefix" >"$scratch/log" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "the install into a read-only prefix reported success"
grep -q "$prefix" "$scratch/log" || { cat "$scratch/log" >&2; fail "cmake's message does not name the prefix"; }
grep -qi "cannot\|permission denied" "$scratch/log" || { cat "$scratch/log" >&2; fail "cmake's message does not say what failed"; }
[ -z "$(ls -A "$prefix")" ] || fail "the failed install left files in the prefix"
echo "install_read_only_test: refused as expected:"
grep -i "cannot\|permission" "$scratch/log" | head -n 3
exit 0
