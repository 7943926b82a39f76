#!/usr/bin/env bash
# completion_test.sh BUILD_DIR SCRIPT COMMANDS: the bash completion of kovhelp,
# kovhelp-check, kovhelp-tmux, tavlin and tavlin-build, run by bash itself: the script is sourced, COMP_WORDS and
# COMP_CWORD are set as readline sets them, the function that `complete`
# names for the command runs, and COMPREPLY is compared. The option lists
# are checked against the programs' usage texts both ways, and every
# installed command (COMMANDS, ;-separated) must have its completion.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
script=$(cd "$(dirname "${2:?completion script}")" && pwd)/$(basename "$2")
IFS=';' read -r -a commands <<<"${3:?installed commands, ;-separated}"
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
# A tmux on PATH that answers as a server with two panes and one client.
mkdir -p "$scratch/fakebin"
cat >"$scratch/fakebin/tmux" <<'TMUX'
#!/bin/sh
case $1 in
list-panes) printf '%s\n' %0 %1 ;;
list-clients) printf '%s\n' /dev/pts/3 ;;
*) exit 1 ;;
esac
TMUX
chmod +x "$scratch/fakebin/tmux"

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
    export PATH=$scratch/fakebin:$PATH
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

# --- a completion for every installed command --------------------------------
for cmd in "${commands[@]}"; do
  bash -c 'source "$1" && complete -p "$2"' _ "$script" "$cmd" >/dev/null 2>&1 ||
    fail "$cmd is installed but has no completion"
done

# --- the options against the usage texts -------------------------------------
# An option in a usage text: - or -- and a lower-case word, at the start of
# a line or after a blank, [ or (.
# A usage text without options gives an empty list.
usage_options() { { grep -oE '(^|[[:space:][(])--?[a-z][a-z-]*' || true; } | sed 's/^[[:space:][(]//' | LC_ALL=C sort -u | paste -sd' '; }
tavlin_usage=$("$bin/tavlin" 2>&1 >/dev/null || true)
build_usage=$("$bin/tavlin-build" --help)
check_usage=$("$bin/kovhelp-check" --help)
# kovhelp-tmux's usage line; the lines after it are a tmux binding, whose
# options are tmux's.
tmux_usage=$("$bin/kovhelp-tmux" --help | head -n 1)
for usage in tavlin_usage check_usage tmux_usage; do
  [ -n "${!usage}" ] || fail "no usage text in $usage"
done
for check in "tavlin|$tavlin_usage" "tavlin-build|$build_usage" "kovhelp-check|$check_usage" \
             "kovhelp-tmux|$tmux_usage"; do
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
MAIN.HLP Notes.Hlp XW_HELP0.HLP db extra.hlp other.hlp sub with space.hlp|KOVHELP=$helpdir|kovhelp-check ''
MAIN.HLP Notes.Hlp db other.hlp sub with space.hlp|-|kovhelp-check MAIN.HLP other.hlp ''
Notes.Hlp|-|kovhelp-check MAIN.HLP notes.h
XW_HELP0.HLP|KOVHELP=$helpdir|kovhelp-check other.hlp xw
sub/inner.HLP|-|kovhelp-check sub/
|-|kovhelp-check readme
-c -t|-|kovhelp-tmux ''
-c|-|kovhelp-tmux -t %1 -
%0 %1|-|kovhelp-tmux -t ''
%1|-|kovhelp-tmux -c /dev/pts/3 -t %1
/dev/pts/3|-|kovhelp-tmux -t %1 -c ''
|-|kovhelp-tmux -t %1 -c /dev/pts/3 -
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
