#!/usr/bin/env bash
# The user's guide and its pictures: scripts/screenshots.sh run against the
# demo server makes every picture docs/kullanim.md names, none empty, none
# that the guide does not name; and every named picture is committed in
# docs/img (the client package ships them from there).
# usage: guide_pictures.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

named=$(grep -oE '\]\(img/[^)]+\)' "$src/docs/kullanim.md" | sed -E 's/^\]\(img\///; s/\)$//' | sort -u)
[ -n "$named" ] || { echo "FAIL: the guide names no picture" >&2; exit 1; }

start=$SECONDS
VLM_BUILD_DIR="$build" bash "$src/scripts/screenshots.sh" "$out" >"$out.log" 2>&1 ||
  { cat "$out.log" >&2; rm -f "$out.log"; exit 1; }
rm -f "$out.log"
echo "screenshots.sh: $((SECONDS - start)) s"

for name in $named; do
  if [ ! -s "$out/$name" ]; then fail "the script made no picture $name"; continue; fi
  size=$(identify -format '%w %h' "$out/$name" 2>/dev/null || echo "0 0")
  read -r w h <<<"$size"
  [ "$w" -ge 100 ] && [ "$h" -ge 80 ] || fail "$name is not a picture of a window ($size)"
  # A picture of one colour is a picture of nothing.
  colours=$(identify -format '%k' "$out/$name" 2>/dev/null || echo 0)
  [ "$colours" -gt 16 ] || fail "$name has $colours colours"
  [ -s "$src/docs/img/$name" ] || fail "docs/img/$name is not committed"
done
for made in "$out"/*.png; do
  echo "$named" | grep -qx "$(basename "$made")" || fail "$(basename "$made") is made but the guide does not name it"
done
[ "$status" = 0 ] && echo "ok: $(echo "$named" | wc -l) pictures"
exit "$status"
