#!/usr/bin/env bash
# man_lint.sh PAGE: fails when mandoc or groff has anything to say about the
# manual page, or when it does not render to text at all.
set -uo pipefail
page=${1:?manual page}
for tool in mandoc groff; do
  command -v "$tool" >/dev/null || { echo "man_lint: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
status=0
# Warnings and worse; mandoc's style hints are left out.
if ! out=$(mandoc -Tlint -W warning "$page" 2>&1) || [ -n "$out" ]; then
  echo "man_lint: mandoc on $page:" >&2
  echo "$out" >&2
  status=1
fi
# groff reports its warnings but exits 0 all the same: any output is a fault.
out=$(groff -ww -z -t -man "$page" 2>&1)
if [ -n "$out" ]; then
  echo "man_lint: groff on $page:" >&2
  echo "$out" >&2
  status=1
fi
# The page must also say something: a NAME line and some text.
text=$(mandoc -Tascii "$page" 2>/dev/null | sed 's/.\x08//g')
if ! grep -q '^NAME' <<<"$text" || [ "$(wc -l <<<"$text")" -lt 10 ]; then
  echo "man_lint: $page renders to no manual page" >&2
  status=1
fi
exit $status
