#!/usr/bin/env bash
# man_example.sh PAGE: prints the first C example of a manual page (the
# first .EX block that includes a header) as plain C.
set -euo pipefail
page=${1:?manual page}
# Inside .EX the roff escapes are few: \- \e \(aq \(dq.
awk '/^\.EX/ { ex = 1; buf = ""; next }
     /^\.EE/ { if (ex && buf ~ /#include/) { printf "%s", buf; exit } ex = 0; next }
     ex { buf = buf $0 "\n" }' "$page" |
  sed -e 's/\\-/-/g' -e 's/\\(aq/'"'"'/g' -e 's/\\(dq/"/g' -e 's/\\e/\\/g'
