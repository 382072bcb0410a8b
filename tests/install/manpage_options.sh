#!/usr/bin/env bash
# The options `vlm-server --help` prints and those its man page lists are
# the same, both ways.
# usage: manpage_options.sh VLM_SERVER MANPAGE.1
set -euo pipefail
server=$1
page=$2
# "  -p, --port <port>   text" → -p and --port; only the option column.
from_help=$("$server" --help | grep -E '^  +-' | sed -E 's/^ +//; s/ <[^>]*>//; s/ {2,}.*$//' |
  tr ',' '\n' | sed -E 's/^ +//' | grep -E '^-' | sort -u)
# The line after each ".TP" of the OPTIONS section names the option(s).
from_page=$(awk '/^\.SH OPTIONS/{o=1; next} /^\.SH/{o=0} o && t {print; t=0} o && /^\.TP/{t=1}' "$page" |
  sed -E 's/\\-/-/g; s/\\f[BIR]//g' | grep -oE '(^|[ "])--?[a-zA-Z][a-zA-Z-]*' | sed -E 's/^[ "]//' | sort -u)
if [ -z "$from_help" ] || [ -z "$from_page" ]; then
  echo "FAIL: no options read (help: $(echo "$from_help" | wc -w), page: $(echo "$from_page" | wc -w))" >&2
  exit 1
fi
if ! diff <(echo "$from_help") <(echo "$from_page") >/dev/null; then
  echo "FAIL: --help and $page differ (< only in --help, > only in the man page):" >&2
  diff <(echo "$from_help") <(echo "$from_page") | grep '^[<>]' >&2
  exit 1
fi
# The page must also be well-formed roff: man's own check finds no warning.
if command -v groff >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1 || true)
  if [ -n "$warnings" ]; then
    echo "FAIL: groff warns about $page:" >&2
    echo "$warnings" >&2
    exit 1
  fi
fi
echo "ok: $(echo "$from_help" | wc -l) options in both"
