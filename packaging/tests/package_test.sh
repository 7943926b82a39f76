#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR VERSION COMMANDS: makes the Debian package from
# the build tree, checks its name, control fields and contents (dpkg-deb -I,
# -c), then installs it into a scratch root with its own dpkg database, runs
# tavlin from there, removes it (dpkg -r) and checks that nothing is left.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build directory}
src=${2:?source directory}
version=${3:?package version}
commands_list=${4:?installed commands, ;-separated}
IFS=';' read -r -a commands <<<"$commands_list"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "package_test: $tool is missing (scripts/setup.sh installs it)" >&2; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kov-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

# --- the package --------------------------------------------------------------
cd "$scratch"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >cpack.log 2>&1 ||
  { cat cpack.log >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$scratch/out/kovhelp-tavlin_${version}_${arch}.deb
[ -f "$deb" ] || { ls -R "$scratch/out" >&2; fail "no $(basename "$deb")"; }

# --- control fields -------------------------------------------------------------
info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kovhelp-tavlin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
# Dependencies come from the binaries: kovhelp draws with ncursesw.
depends=$(field Depends)
grep -q 'libncursesw6' <<<"$depends" || fail "Depends lacks the ncursesw run-time library: $depends"
grep -q 'libc6' <<<"$depends" || fail "Depends lacks the C library: $depends"
description=$(field Description)
grep -q '^hypertext help viewer and radio callsign lookup' <<<"$description" || fail "Description: $description"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "the Description has no long text"
[ "$(sed -n 2p <<<"$description")" != " $(head -n 1 <<<"$description")" ] || fail "the long Description repeats the summary"

# --- contents: exactly the install, under /usr, owned by root ------------------
expected() { "$here/expected_files.sh" "$src" "$commands_list" | sed 's|^|usr/|'; }
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
diff -u <(expected) <(echo "$files") >&2 ||
  fail "the package's files differ from the expected ones (- expected, + packaged)"
awk '$2 != "root/root" { bad = 1; print } END { exit bad }' <<<"$listing" >&2 ||
  fail "files in the package not owned by root"
for p in "${commands[@]}"; do
  grep -q "^-rwxr-xr-x .* ./usr/bin/$p\$" <<<"$listing" || fail "usr/bin/$p is not mode 755"
done

# --- installed and removed again in a scratch root -------------------------------
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless)
"${dpkg_root[@]}" -i "$deb" >dpkg-i.log 2>&1 || { cat dpkg-i.log >&2; fail "dpkg -i into the scratch root failed"; }
"$root/usr/bin/tavlin" -p "$root/usr/share/tavlin/sample" -f result.res KF8EMU ||
  fail "tavlin from the package: status $?"
"$root/usr/bin/kovhelp" '?' >/dev/null || fail "kovhelp ? from the package: status $?"

"${dpkg_root[@]}" -r kovhelp-tavlin >dpkg-r.log 2>&1 || { cat dpkg-r.log >&2; fail "dpkg -r failed"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*' \
         -not -path ./var -not -path ./var/lib)
[ -z "$left" ] || fail "dpkg -r left these behind: $left"
left=$(ls "$root/var/lib/dpkg/info" | grep -vx format || true)
[ -z "$left" ] || fail "dpkg -r left package data behind: $left"
state=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Status}' kovhelp-tavlin 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "after dpkg -r the package is $state"

echo "package_test: $(basename "$deb") ($(stat -c %s "$deb") bytes), Depends: $depends"
