#!/usr/bin/env bash
# The two Debian packages: made from a build with cpack (or taken from a
# folder that holds them), their dependencies, files, conffiles and
# maintainer scripts read with dpkg-deb, then unpacked together into a
# staging root (dpkg -x) where the programs must run.
# usage: packages.sh BUILD_DIR [FOLDER_WITH_THE_DEBS]
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ -z "${2:-}" ] && [ "$prefix" != /usr ]; then
  echo "FAIL: $build is configured with the prefix '$prefix'; the packages need /usr" \
       "(scripts/build.sh configures it so; or cmake -DCMAKE_INSTALL_PREFIX=/usr $build)" >&2
  exit 1
fi
if [ -n "${2:-}" ]; then
  debs=$(cd "$2" && pwd)
else
  debs="$work/out"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$debs" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
fi
client=$(ls "$debs"/velmora-client_*.deb)
server=$(ls "$debs"/velmora-server_*.deb)

field() { dpkg-deb -f "$1" "$2"; }
# A dependency field as package names, one a line.
names() { field "$1" "$2" | tr ',' '\n' | sed -E 's/^ +//; s/[ (].*$//' | sed '/^$/d'; }

# ---- Dependencies: what the programs link (found by dpkg-shlibdeps) and
# what Qt loads at run time, never a development package.
while read -r deb dep; do
  names "$deb" Depends | grep -qx "$dep" || fail "$(basename "$deb") does not depend on $dep"
done <<LIST
$server libqt6core6
$server libqt6sql6
$server libqt6sql6-sqlite
$server libqt6httpserver6
$server libqt6network6
$server libcurl4
$server libhpdf-2.3.0
$server libgif7
$server adduser
$client libqt6core6
$client libqt6widgets6
$client libqt6network6
$client libqt6webenginewidgets6
$client libqt6webenginecore6-bin
$client libcanberra0
LIST
for deb in "$client" "$server"; do
  if names "$deb" Depends | grep -E -- '-dev$'; then fail "$(basename "$deb") depends on a development package"; fi
done
# The PostgreSQL driver is offered, not forced on an SQLite installation.
names "$server" Suggests | grep -qx libqt6sql6-psql || fail "the server does not suggest libqt6sql6-psql"
[ "$(field "$client" Package)" = velmora-client ] || fail "client package name"
[ "$(field "$server" Package)" = velmora-server ] || fail "server package name"

# ---- Files
while read -r deb path; do
  dpkg-deb -c "$deb" | awk '{print $6}' | grep -qx "./$path" || fail "$(basename "$deb") lacks /$path"
done <<LIST
$client usr/bin/velmora
$client usr/share/applications/velmora.desktop
$client usr/share/icons/hicolor/scalable/apps/velmora.svg
$client usr/share/icons/hicolor/48x48/apps/velmora.png
$client usr/share/icons/hicolor/128x128/apps/velmora.png
$client usr/share/man/man1/velmora.1.gz
$client usr/share/doc/velmora-client/kullanim.md
$server usr/bin/vlm-server
$server usr/lib/systemd/system/velmora-server.service
$server etc/default/velmora-server
$server usr/share/man/man1/vlm-server.1.gz
$server usr/share/doc/velmora-server/operations.md
LIST
# The database is no file of the package: an upgrade never replaces it.
if dpkg-deb -c "$server" | awk '{print $6}' | grep -q '^\./var/'; then fail "the server package ships files under /var"; fi
# The client's guide comes with every picture it names.
dpkg-deb -c "$client" | awk '{print $6}' | grep -q '^\./usr/share/doc/velmora-client/img/.*\.png$' ||
  fail "the client package has no pictures of the guide"

# ---- Control files of the server: the options file is a conffile (an
# upgrade keeps the operator's changes); postinst makes the user "vlm".
dpkg-deb -e "$server" "$work/control"
[ "$(cat "$work/control/conffiles")" = /etc/default/velmora-server ] || fail "conffiles: $(cat "$work/control/conffiles")"
sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$work/control/postinst" | grep -q 'adduser --system --group .* vlm\b' ||
  fail "postinst does not make the user vlm"
for s in postinst prerm postrm; do
  [ -x "$work/control/$s" ] || fail "$s is not executable"
  sh -n "$work/control/$s" || fail "$s is not valid sh"
done

# ---- Unpacked together into a staging root
root="$work/root"
dpkg -x "$client" "$root"
dpkg -x "$server" "$root"
unit="$root/usr/lib/systemd/system/velmora-server.service"
for line in 'User=vlm' 'StateDirectory=velmora' 'EnvironmentFile=-/etc/default/velmora-server' \
            'ExecStart=/usr/bin/vlm-server --db /var/lib/velmora/velmora.db $VLM_SERVER_OPTS'; do
  grep -qxF "$line" "$unit" || fail "the unit lacks: $line"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/velmora.desktop" || fail "the .desktop entry is not valid"
fi
grep -qx 'Name=Velmora B2B' "$root/usr/share/applications/velmora.desktop" || fail "the menu entry's name"

# Every shared library of the staged programs is found on the system.
for exe in "$root/usr/bin/velmora" "$root/usr/bin/vlm-server"; do
  if ldd "$exe" | grep 'not found'; then fail "$(basename "$exe") misses a library"; fi
done
"$root/usr/bin/vlm-server" --help >"$work/help" || fail "vlm-server --help failed"
grep -q -- '--log-level' "$work/help" || fail "the staged server's --help has no --log-level"
version=$("$root/usr/bin/vlm-server" --version)
[ "$version" = "vlm-server $(field "$server" Version)" ] || fail "vlm-server --version says '$version'"
staged_id=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/velmora" --kimlik)
built_id=$(QT_QPA_PLATFORM=offscreen "$build/client/kurulum/velmora" --kimlik)
[ -n "$staged_id" ] && [ "$staged_id" = "$built_id" ] || fail "velmora --kimlik: '$staged_id', the build's: '$built_id'"

# The staged server serves: the SQLite driver and the web side load.
"$root/usr/bin/vlm-server" --db "$work/db/v.db" --no-demo --listen 127.0.0.1 --port 0 --web-port 0 \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 1 300); do
  grep -q '^Web: ' "$work/server.out" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if grep -q '^Web: ' "$work/server.out"; then
  kill -TERM "$server_pid"
  wait "$server_pid" || fail "the staged server ended with $? after SIGTERM"
  [ -s "$work/db/v.db" ] || fail "the staged server made no database"
else
  fail "the staged server did not start: $(cat "$work/server.err")"
fi
server_pid=""

[ "$status" = 0 ] && echo "ok: $(basename "$client") and $(basename "$server") ($(du -k "$client" "$server" | awk '{s+=$1} END {print s}') KiB)"
exit "$status"
