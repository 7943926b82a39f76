#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR COMMANDS: installs the build into a scratch
# prefix (and once more through DESTDIR), checks that exactly the expected
# files land there, and runs each installed program from another directory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build directory}
src=${2:?source directory}
commands_list=${3:?installed commands, ;-separated}
IFS=';' read -r -a commands <<<"$commands_list"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kov-install.XXXXXX")
sock=kov-install-$$
socks=()   # the tmux servers started, one per run on a terminal
cleanup() {
  for s in "${socks[@]}"; do tmux -L "$s" kill-server 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

# What an install must hold, relative to the prefix.
expected() { "$here/expected_files.sh" "$src" "$commands_list"; }
installed() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }

# --- an install into a prefix -----------------------------------------------
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install --prefix failed"; }
diff -u <(expected) <(installed "$prefix") >&2 ||
  fail "the installed files differ from the expected ones (- expected, + installed)"
for p in "${commands[@]}"; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not executable"
done

# --- DESTDIR: the prefix below a staging directory ---------------------------
opt_before=$([ -e /opt/kov ] && echo yes || echo no)
DESTDIR=$scratch/stage cmake --install "$build" --prefix /opt/kov >"$scratch/stage.log" 2>&1 ||
  { cat "$scratch/stage.log" >&2; fail "cmake --install with DESTDIR failed"; }
diff -u <(expected) <(installed "$scratch/stage/opt/kov") >&2 ||
  fail "DESTDIR install: the files differ from the expected ones"
[ "$opt_before" = yes ] || [ ! -e /opt/kov ] || fail "a DESTDIR install wrote to /opt/kov itself"

# --- the installed programs, run from elsewhere -------------------------------
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"
sample=$prefix/share/tavlin/sample

out=$("$prefix/bin/kovhelp" '?') || fail "kovhelp ? ended with status $?"
[ "$(wc -l <<<"$out")" -eq 6 ] || fail "kovhelp ? printed no usage text: $out"
grep -q '^Invalid arguments - usage: kovhelp \[filename' <<<"$out" || fail "kovhelp ?: $out"

# A callsign from the sorted blocks and one added later through the index's
# extension chain, both from the installed sample database.
for call in KF8EMU K7NEW; do
  rm -f result.res
  "$prefix/bin/tavlin" -p "$sample" -f result.res "$call" || fail "tavlin $call: status $?"
  [ "$(stat -c %s result.res)" -eq 256 ] || fail "tavlin $call: the result file is not 256 bytes"
  "$prefix/bin/tavlin-build" --show result.res | grep -q "$call" || fail "tavlin-build --show: no $call"
done
status=0
"$prefix/bin/tavlin" -p "$sample" -f result.res ZZ0ZZZ || status=$?
[ "$status" -eq 9 ] || fail "tavlin on a callsign not in the sample: status $status, not 9"
"$prefix/bin/tavlin-build" -p "$sample" --check >/dev/null || fail "tavlin-build --check of the installed sample failed"

# kovhelp-check finds the installed manual through KOVHELP, and it is clean.
KOVHELP=$prefix/share/kovhelp "$prefix/bin/kovhelp-check" XW_HELP0.HLP >check.out ||
  fail "kovhelp-check of the installed manual: status $?$(printf '\n'; cat check.out)"
grep -q '^XW_HELP0.HLP: note: read ' check.out || fail "kovhelp-check printed: $(cat check.out)"

# kovhelp-tmux outside tmux: its usage, and the error that names the way out.
"$prefix/bin/kovhelp-tmux" --help | grep -q '^usage: kovhelp-tmux ' || fail "kovhelp-tmux --help printed no usage"
status=0
err=$(env -u TMUX -u TMUX_PANE "$prefix/bin/kovhelp-tmux" 2>&1) || status=$?
[ "$status" -eq 1 ] && grep -q 'not inside tmux' <<<"$err" ||
  fail "kovhelp-tmux outside tmux: status $status, $err"

# kovhelp-tmux against a tmux that answers for an empty 80x25 pane running
# "myapp" and keeps the popup's command line: the popup must run the
# installed kovhelp-tmux on kovhelp's installed manual (nothing in the
# environment says where that is). The command runs on a terminal below.
fakebin=$scratch/fakebin
mkdir -p "$fakebin"
cat >"$fakebin/tmux" <<'TMUX'
#!/bin/sh
case $1 in
display-message) [ "$2" = -p ] && printf '80\t25\t0\t0\t%s\tmyapp\n' "$PWD" ;;
capture-pane) printf '\n' ;;
display-popup) for last; do :; done; printf '%s\n' "$last" >"$KOV_POPUP_COMMAND" ;;
*) exit 1 ;;
esac
TMUX
chmod +x "$fakebin/tmux"
popup=$scratch/popup.cmd
env -u KOVHELP PATH="$fakebin:$PATH" HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" TMPDIR="$scratch" \
  KOV_POPUP_COMMAND="$popup" "$prefix/bin/kovhelp-tmux" -t %0 || fail "kovhelp-tmux -t %0: status $?"
[ -s "$popup" ] || fail "kovhelp-tmux opened no popup"
popup_command=$(cat "$popup")
eval "popup_words=($popup_command)"
[ "${popup_words[0]}" = "$prefix/bin/kovhelp-tmux" ] && [ "${popup_words[1]}" = --popup ] &&
  [ "${popup_words[3]}" = XW_HELP0.HLP ] && [ -e "${popup_words[2]}" ] ||
  fail "kovhelp-tmux's popup command: $popup_command"
[ "$(cd "${popup_words[4]}" && pwd -P)" = "$(cd "$prefix/share/kovhelp" && pwd -P)" ] ||
  fail "kovhelp-tmux does not hand the installed manual's directory over: $popup_command"

# The manual pages are found where man looks under the prefix.
for page in "$src"/man/*.[1-9]; do
  name=$(basename "$page")
  where=$(MANPATH=$prefix/share/man man -w "${name##*.}" "${name%.*}") ||
    fail "man does not find ${name%.*}(${name##*.}) under the prefix"
  [ "$where" = "$prefix/share/man/man${name##*.}/$name.gz" ] || fail "man finds $name at $where"
done

# Each installed completion file, sourced as bash-completion sources it,
# completes its own command.
for p in "${commands[@]}"; do
  bash -c 'source "$1" && complete -p "$2"' _ "$prefix/share/bash-completion/completions/$p" "$p" >/dev/null ||
    fail "share/bash-completion/completions/$p does not complete $p"
done

# The C examples of the pages compile, and tavlin's shared-memory hand-off
# works as written against the installed tavlin and sample database.
if command -v cc >/dev/null; then
  examples=$here/man_example.sh
  "$examples" "$src/man/kovhelp.1" >kovhelp_caller.c
  cc -Wall -Wextra -Werror -c kovhelp_caller.c -o kovhelp_caller.o ||
    fail "the C example of kovhelp(1) does not compile"
  "$examples" "$src/man/tavlin.1" | sed "s|/usr/share/tavlin/sample|$sample|" >tavlin_shm.c
  cc -Wall -Wextra -Werror tavlin_shm.c -o tavlin_shm || fail "the C example of tavlin(1) does not compile"
  got=$(PATH=$prefix/bin:$PATH ./tavlin_shm) || fail "the C example of tavlin(1) failed"
  [ "$got" = "ALMA ABERNATHY, SPRINGDALE" ] || fail "the C example of tavlin(1) printed: $got"
else
  echo "install_test: no C compiler: the pages' C examples were not tried" >&2
fi

# kovhelp on a terminal, from another directory: with the installed manual
# named through KOVHELP, and without it (kovhelp looks in its installed data
# directory by itself); then kovhelp-tmux's popup command from above, which
# finds kovhelp and its manual by itself too.
if ! command -v tmux >/dev/null; then
  echo "install_test: tmux is missing: kovhelp was not run on a terminal" >&2
  exit 77
fi
title=""
if [ -e "$prefix/share/kovhelp/XW_HELP0.HLP" ]; then
  # The first line of the manual that shows text: the markup commands taken out.
  # awk reads to the end, so the pipe never dies of SIGPIPE under pipefail.
  title=$(sed 's/`[^;]*;//g; s/^ *//; s/ *$//' "$prefix/share/kovhelp/XW_HELP0.HLP" | awk 'NF && !t { t = $0 } END { print t }')
fi

# on_terminal NAME ENV COMMAND: runs the shell command with env's arguments
# ENV on an 80x25 terminal, waits for the manual's title, presses Esc, and
# fails unless the command ends with status 0 having shown the title.
# Sets shown.
on_terminal() {
  local name=$1 env_args=$2 command=$3
  # A server of its own per run: a socket name is not free again right
  # after kill-server.
  local run_sock=$sock-$name
  socks+=("$run_sock")
  # The pane's shell writes the exit status to a file: tmux 3.3 can mark a
  # pane dead before it has read the status, and then never shows it.
  local status_file=$scratch/$name.status
  tmux -L "$run_sock" -f /dev/null new-session -d -s kov -x 80 -y 25 \
    "env $env_args TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 $command; echo \$? >$status_file.tmp; mv $status_file.tmp $status_file; sleep 30"
  local deadline=$((SECONDS + 20))
  shown=0
  until [ -s "$status_file" ]; do
    if [ -n "$title" ] && [ $shown -eq 0 ] && tmux -L "$run_sock" capture-pane -p -t kov | grep -qF "$title"; then
      shown=1
      tmux -L "$run_sock" send-keys -t kov Escape
    fi
    [ $SECONDS -lt $deadline ] || fail "$name did not end (screen below)$(tmux -L "$run_sock" capture-pane -p -t kov)"
    sleep 0.05
  done
  local ending
  ending=$(cat "$status_file")
  [ "$ending" = 0 ] || fail "$name ($env_args) ended with status $ending$(tmux -L "$run_sock" capture-pane -p -t kov)"
  [ -z "$title" ] || [ $shown -eq 1 ] || fail "$name ($env_args) ended without showing its installed manual ($title)"
}
on_terminal kovhelp "KOVHELP=$prefix/share/kovhelp" "$prefix/bin/kovhelp XW_HELP0.HLP"
on_terminal kovhelp-alone "-u KOVHELP" "$prefix/bin/kovhelp XW_HELP0.HLP"
on_terminal kovhelp-tmux "-u KOVHELP" "$popup_command"
[ ! -e "${popup_words[2]}" ] || fail "the popup left its screen snapshot behind"
echo "install_test: installed into $prefix and ran every program; kovhelp's manual shown: $shown"
