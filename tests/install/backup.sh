#!/usr/bin/env bash
# The backup the operator's page describes: SQLite's online backup of the
# database while the server runs and writes gives a sound copy with every
# row, and a server starts on the copy (the restore).
# usage: backup.sh VLM_SERVER
set -euo pipefail
server=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
command -v sqlite3 >/dev/null || { echo "FAIL: sqlite3 is not installed" >&2; exit 1; }

start() {  # db → the server's pid in $pid, once it serves
  : >"$work/out"
  "$server" --db "$1" --listen 127.0.0.1 --port 0 --web-port 0 >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q '^Web: ' "$work/out" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: the server did not start: $(cat "$work/err")" >&2
  exit 1
}
stop() { kill -TERM "$pid"; wait "$pid"; pid=""; }

# A demo database, served; a registration writes into it meanwhile.
start "$work/live.db"
"$server" --db "$work/live.db" --register-workstation BACKUP-TEST >/dev/null
sqlite3 "$work/live.db" ".backup '$work/copy.db'"
products=$(sqlite3 "$work/live.db" "SELECT count(*) FROM products")
stop

[ "$(sqlite3 "$work/copy.db" "PRAGMA integrity_check")" = ok ] || { echo "FAIL: the copy is damaged" >&2; exit 1; }
[ "$(sqlite3 "$work/copy.db" "SELECT count(*) FROM products")" = "$products" ] ||
  { echo "FAIL: the copy lacks products" >&2; exit 1; }
[ "$(sqlite3 "$work/copy.db" "SELECT count(*) FROM workstations WHERE identity = 'BACKUP-TEST'")" = 1 ] ||
  { echo "FAIL: the copy lacks the registration made before it" >&2; exit 1; }
# Restored: a server serves from the copy and knows the registration.
start "$work/copy.db"
out=$("$server" --db "$work/copy.db" --register-workstation BACKUP-TEST)
stop
echo "$out" | grep -q '^Kimlik: BACKUP-TEST$' || { echo "FAIL: the restored copy does not know the workstation" >&2; exit 1; }
echo "ok: $products products in the copy"
