#!/usr/bin/env bash
# expected_files.sh SOURCE_DIR COMMANDS: the files an install holds, relative
# to its prefix, sorted; COMMANDS is the ;-separated list of installed
# commands. The manual pages and kovhelp's help files are those of the source.
set -euo pipefail
src=${1:?source directory}
IFS=';' read -r -a commands <<<"${2:?installed commands, ;-separated}"
{
  printf 'bin/%s\n' "${commands[@]}"
  printf '%s\n' share/doc/kovhelp-tavlin/copyright \
    share/tavlin/sample/README.md share/tavlin/sample/additions.csv \
    share/tavlin/sample/callsign.dat share/tavlin/sample/callsigns.csv \
    share/tavlin/sample/tavlin_c.idx \
    share/bash-completion/completions/kovhelp share/bash-completion/completions/tavlin \
    share/bash-completion/completions/tavlin-build
  for page in "$src"/man/*.[1-9]; do
    name=$(basename "$page")
    echo "share/man/man${name##*.}/$name.gz"
  done
  for help in "$src"/help/manual/*.HLP; do
    if [ -e "$help" ]; then echo "share/kovhelp/$(basename "$help")"; fi
  done
} | LC_ALL=C sort
