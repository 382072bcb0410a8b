#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests and benchmarks.
#   pgcluster.sh start DIR     makes and starts a cluster, prints its URL
#   pgcluster.sh restart DIR   restarts it (fast shutdown: sessions are cut)
#   pgcluster.sh stop DIR      stops it and removes its data
#   pgcluster.sh url DIR       prints the URL of a running cluster
# DIR keeps what the others need: the URL (DIR/url), the data folder, the
# log. The cluster listens on a free loopback port only, trusts its one user
# "vlm" and keeps nothing safe across a crash (no fsync): it is for tests.
# Run as root, the server runs as the unprivileged user "nobody".
# Without PostgreSQL's programs "start" writes no URL and exits 0 (tests
# that need the cluster skip), but fails when CI is set.
set -euo pipefail
cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|restart|stop|url DIR" >&2
  exit 2
fi

dir=$(realpath -m "$dir")
# The owner may not be allowed into the caller's folder.
cd /

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bindir=$d; break; fi
done

# Runs a command as the cluster's owner.
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop_cluster() {
  if [ -f "$dir/data" ]; then
    data=$(cat "$dir/data")
    if [ -n "$bindir" ] && [ -f "$data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$data"
  fi
  rm -f "$dir/url" "$dir/data"
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    stop_cluster
    if [ -z "$bindir" ]; then
      echo "pgcluster: PostgreSQL programs not found (package postgresql)" >&2
      if [ -n "${CI:-}" ]; then exit 1; fi
      exit 0
    fi
    data=$(mktemp -d /tmp/vlm-pg.XXXXXX)
    echo "$data" > "$dir/data"
    if [ "$(id -u)" = 0 ]; then chown nobody "$data"; fi
    as_owner "$bindir/initdb" -D "$data" -U vlm --auth=trust -E UTF8 --locale=C.UTF-8 >"$data.initdb.log" 2>&1 ||
      { cat "$data.initdb.log" >&2; exit 1; }
    rm -f "$data.initdb.log"
    # A free port: asked of the system, then taken by the server at once.
    for attempt in 1 2 3 4 5; do
      port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
      cat >> "$data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$data'
max_connections = 400
shared_buffers = 128MB
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
      if as_owner "$bindir/pg_ctl" -D "$data" -l "$data/log" -w -t 60 start >/dev/null; then
        echo "postgresql://vlm@127.0.0.1:$port/postgres" > "$dir/url"
        cat "$dir/url"
        exit 0
      fi
      sed -i '/^listen_addresses = /,$d' "$data/postgresql.conf"
    done
    cat "$data/log" >&2 || true
    exit 1
    ;;
  restart)
    data=$(cat "$dir/data")
    as_owner "$bindir/pg_ctl" -D "$data" -l "$data/log" -m fast -w -t 60 restart >/dev/null
    ;;
  stop)
    stop_cluster
    ;;
  url)
    cat "$dir/url"
    ;;
  *)
    echo "usage: $0 start|restart|stop|url DIR" >&2
    exit 2
    ;;
esac
