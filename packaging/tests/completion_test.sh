#!/usr/bin/env bash
# completion_test.sh BUILD_DIR SCRIPT: the bash completion of kovhelp, tavlin
# and tavlin-build, run by bash itself: the script is sourced, COMP_WORDS and
# COMP_CWORD are set as readline sets them, the function that `complete`
# names for the command runs, and COMPREPLY is compared. The option lists
# are checked against the programs' usage texts both ways.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
script=$(cd "$(dirname "${2:?completion script}")" && pwd)/$(basename "$2")
bin=$build/bin
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kov-completion.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "completion_test: $*" >&2; failures=$((failures + 1)); }

# A working directory with help files in several cases, other files, a
# hidden help file and subdirectories; a help directory for KOVHELP beside it.
work=$scratch/work
helpdir=$scratch/helpdir
mkdir -p "$work/sub" "$work/db" "$helpdir/nested.hlp"
touch "$work/MAIN.HLP" "$work/other.hlp" "$work/Notes.Hlp" "$work/readme.txt" "$work/.hidden.hlp" \
  "$work/with space.hlp" "$work/sub/inner.HLP" "$work/sub/inner.txt" "$work/data.csv" \
  "$helpdir/XW_HELP0.HLP" "$helpdir/MAIN.HLP" "$helpdir/extra.hlp" "$helpdir/skip.txt"
# /proc/sysvipc/shm as the kernel lays it out: ours of 256 bytes (id 4097),
# ours too small, someone else's.
uid=$(id -u)
other=$((uid + 1))
cat >"$scratch/shm" <<TABLE
       key      shmid perms                  size  cpid  lpid nattch   uid   gid  cuid  cgid
         0       4097   600                   256   100   100      0  $uid  $uid  $uid  $uid
         0       4098   600                    16   100   100      0  $uid  $uid  $uid  $uid
         0       4099   600                  4096   100   100      0 $other $other $other $other
TABLE

# complete ENV WORD...: the candidates (sorted, one line, blank-separated)
# for the command line WORD... whose last word is being completed, with ENV
# (KOVHELP=... or -) in the environment.
complete_line() {
  local env=$1
  shift
  (
    cd "$work"
    unset KOVHELP
    [ "$env" = - ] || export "$env"
    export _KOV_SYSVIPC_SHM=$scratch/shm
    set +eu
    # shellcheck source=/dev/null
    source "$script"
    spec=$(complete -p "$1") || { echo "no completion for $1"; exit; }
    fn=$(sed -n 's/.*-F \([^ ]*\) .*/\1/p' <<<"$spec")
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$fn" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' '
  )
}

# --- the options against the usage texts -------------------------------------
# An option in a usage text: - or -- and a lower-case word, at the start of
# a line or after a blank, [ or (.
usage_options() { grep -oE '(^|[[:space:][(])--?[a-z][a-z-]*' | sed 's/^[[:space:][(]//' | LC_ALL=C sort -u | paste -sd' '; }
tavlin_usage=$("$bin/tavlin" 2>&1 >/dev/null || true)
build_usage=$("$bin/tavlin-build" --help)
[ -n "$tavlin_usage" ] || fail "tavlin printed no usage text"
for check in "tavlin|$tavlin_usage" "tavlin-build|$build_usage"; do
  cmd=${check%%|*}
  from_usage=$(usage_options <<<"${check#*|}")
  offered=$(complete_line - "$cmd" - | tr ' ' '\n' | LC_ALL=C sort | paste -sd' ')
  [ "$from_usage" = "$offered" ] ||
    fail "$cmd: the usage text shows the options [$from_usage], the completion offers [$offered]"
done

# --- cases: expected candidates | environment | command line -----------------
# '' is the empty word being completed.
while IFS='|' read -r expected env line; do
  [ -n "$line" ] || continue
  eval "words=($line)"
  got=$(complete_line "$env" "${words[@]}")
  [ "$got" = "$expected" ] || fail "$line (with $env): expected [$expected], got [$got]"
done <<CASES
MAIN.HLP Notes.Hlp XW_HELP0.HLP db extra.hlp other.hlp sub with space.hlp|KOVHELP=$helpdir|kovhelp ''
MAIN.HLP Notes.Hlp db other.hlp sub with space.hlp|-|kovhelp ''
MAIN.HLP|KOVHELP=$helpdir|kovhelp M
XW_HELP0.HLP|KOVHELP=$helpdir|kovhelp xw
Notes.Hlp|KOVHELP=$helpdir|kovhelp No
Notes.Hlp|KOVHELP=$helpdir|kovhelp notes.h
sub/inner.HLP|KOVHELP=$helpdir|kovhelp sub/
.hidden.hlp|-|kovhelp .
|-|kovhelp readme
0 1|-|kovhelp MAIN.HLP ''
|-|kovhelp MAIN.HLP 1 ''
-b -f -m -p -t|-|tavlin ''
-f -m|-|tavlin -p db -t -
-p|-|tavlin -b -
|-|tavlin -p db -b -
|-|tavlin -p db -b ''
db sub|-|tavlin -p ''
data.csv db|-|tavlin -p db -f d
1001|-|tavlin -p db -m ''
|-|tavlin -p db W1AW -
|-|tavlin -p db W1AW ''
--all-status --append --check --csv --fcc --help --no-fold --reindex --show|-|tavlin-build --
--all-status --check --csv --fcc --help --no-fold --reindex --show|-|tavlin-build -p db --append --csv x.csv --
db sub|-|tavlin-build -p db --fcc ''
data.csv db|-|tavlin-build -p db --csv d
sub/inner.HLP sub/inner.txt|-|tavlin-build --show sub/i
CASES

[ "$failures" -eq 0 ] || { echo "completion_test: $failures failure(s)" >&2; exit 1; }
echo "completion_test: all cases passed"
