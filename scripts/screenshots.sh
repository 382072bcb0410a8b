#!/usr/bin/env bash
# Makes the pictures of the user's guide (docs/kullanim.md) from the running
# program: the reference server on a fresh demo database, the client under
# Xvfb at 1366 × 768, driven with xdotool; each picture taken with
# ImageMagick's import once the screen has settled.
#
#   bash scripts/screenshots.sh [OUT_DIR]        (default docs/img)
#
# It picks a free display and lets the server pick free ports, so several
# runs (CI, developers) never collide. Needs a build (VLM_BUILD_DIR, default
# build/). The coordinates of the tabs and buttons below are those of the
# main window at 1366 × 768; when the window's layout changes, change them
# here and look at every picture again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${VLM_BUILD_DIR:-$top/build}"
out=$(mkdir -p "${1:-$top/docs/img}" && cd "${1:-$top/docs/img}" && pwd)
client="$build/client/kurulum/velmora"
server="$build/server/vlm-server"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is not installed" >&2; exit 1; }
done
[ -x "$client" ] && [ -x "$server" ] || { echo "screenshots.sh: no build in $build" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

log() { echo "screenshots: $*"; }
die() {
  echo "screenshots.sh: $*" >&2
  [ -f "$work/server.err" ] && tail -n 5 "$work/server.err" >&2
  [ -f "$work/client.log" ] && tail -n 5 "$work/client.log" >&2
  exit 1
}

# Waits for a condition (a command), polling every 0.1 s, at most $1 seconds.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# ---- A display of our own: the first free one from :90 on.
display=""
for n in $(seq 90 190); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xpid=$!
  if wait_for 10 test -e "/tmp/.X11-unix/X$n" && kill -0 "$xpid" 2>/dev/null; then
    pids+=("$xpid"); display=":$n"; break
  fi
  kill "$xpid" 2>/dev/null || true   # taken meanwhile by someone else: the next one
done
[ -n "$display" ] || die "no free X display"
export DISPLAY="$display"
log "display $display"

# ---- Demo databases: one made, copied for the dealer and the representative.
identity=$("$client" --kimlik)
# (The base's own registration takes the manager, so that the dealer and the
# representative are the first demo users of their types, with the same
# orders and documents every time: the demo data has a fixed seed.)
"$server" --db "$work/base.db" --register-workstation "SCREENSHOT-BASE" --customer-type 2 >/dev/null
cp "$work/base.db" "$work/bayi.db"
cp "$work/base.db" "$work/temsilci.db"
account() {  # db type → "user password"
  "$server" --db "$1" --register-workstation "$identity" --customer-type "$2" |
    awk -F': ' '/^Kullanıcı adı/{u=$2} /^Şifre/{p=$2} END {print u, p}'
}
read -r dealer_user dealer_pass < <(account "$work/bayi.db" 3)
read -r rep_user rep_pass < <(account "$work/temsilci.db" 1)

server_pid=""
client_pid=""
start_server() {
  : >"$work/server.out"
  "$server" --db "$1" --listen 127.0.0.1 --port 0 --web-port 0 --log-level warning \
    >"$work/server.out" 2>"$work/server.err" &
  server_pid=$!; pids+=("$server_pid")
  wait_for 30 grep -q '^Web: ' "$work/server.out" || die "the server did not start"
  port=$(sed -n 's/^Uygulama sunucusu: .*:\([0-9]*\)$/\1/p' "$work/server.out")
  webport=$(sed -n 's|^Web: http://.*:\([0-9]*\)/$|\1|p' "$work/server.out")
}
start_client() {
  rm -rf "$work/home"; mkdir -p "$work/home"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  VLM_AYAR_KLASORU="$work/home/ayar" VLM_GUNLUK="$work/home/velmora.log" \
  VLM_SUNUCU_HOST=127.0.0.1 VLM_SUNUCU_PORT="$port" VLM_WEB_HOST="127.0.0.1:$webport" \
  VLM_WEB_ADRESI="http://127.0.0.1:$webport/" VLM_IPECHO_URL="http://127.0.0.1:$webport/ip" \
  VLM_KURULUM_URL="http://127.0.0.1:$webport/exe/VLMSetup.exe" QTWEBENGINE_DISABLE_SANDBOX=1 \
  QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    "$client" >"$work/client.log" 2>&1 &
  client_pid=$!; pids+=("$client_pid")
}
stop_all() {
  kill "$client_pid" "$server_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
}

# ---- Windows, settling, pictures
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1; }
has_window() { [ -n "$(window "$1")" ]; }
await_window() { wait_for 30 has_window "$1" || die "the window '$1' did not appear"; }
await_gone() { wait_for 30 bash -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1" ||
  die "the window '$1' did not close"; }
focus() { xdotool windowfocus --sync "$(window "$1")"; }
# The middle of the screen (tabs, lists, dialogs) stays the same for three
# looks 0.2 s apart: loads and busy animations are over. A blinking text
# cursor (a few pixels) does not count as a change; the banner and the
# scrolling texts above and below the middle move all the time and are left
# out.
settle() {
  local a="$work/settle-a.ppm" b="$work/settle-b.ppm" same=0 changed end=$((SECONDS + 20))
  import -window root -crop 1366x520+0+162 +repage "$a"
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.2
    import -window root -crop 1366x520+0+162 +repage "$b"
    changed=$(compare -metric AE "$a" "$b" null: 2>&1 | awk '{printf "%d", $1}' || true)
    if [ "${changed:-0}" -lt 100 ]; then
      same=$((same + 1)); [ "$same" -ge 2 ] && return 0
    else
      same=0
    fi
    mv "$b" "$a"
  done
}
# shot NAME [WINDOW]: the whole screen, or the window with a margin of 12 px.
shot() {
  settle
  local file="$out/$1.png"
  if [ -n "${2:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell "$(window "$2")")"
    local x=$((X > 12 ? X - 12 : 0)) y=$((Y > 12 ? Y - 12 : 0))
    import -window root -crop "$((WIDTH + 24))x$((HEIGHT + 24))+$x+$y" +repage "$file"
  else
    import -window root "$file"
  fi
  [ -s "$file" ] || die "no picture $file"
  log "$1.png"
}
click() { xdotool mousemove "$1" "$2" click 1; }
double_click() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; }
# A click at a point of a window, counted from its top left corner.
click_in() {
  eval "$(xdotool getwindowgeometry --shell "$(window "$1")")"
  click $((X + $2)) $((Y + $3))
}
type_text() { xdotool type --delay 25 "$1"; }
# Tabs of the main window (centres at 1366 × 768).
tab() {
  case $1 in
    stok) click 60 217 ;; sepet) click 180 217 ;; onceki) click 300 217 ;;
    ekstre) click 420 217 ;; bakiyeler) click 900 217 ;;
  esac
}
# The general menu: the arrow beside the menu button, then the n-th entry.
menu() {
  click 1351 48
  sleep 0.3
  for _ in $(seq 1 "$1"); do xdotool key Down; done
  xdotool key Return
}
login() {
  await_window "Giriş"
  focus "Giriş"
  type_text "$1"; xdotool key Tab; type_text "$2"
}

# ================= The dealer =================
start_server "$work/bayi.db"
start_client
login "$dealer_user" "$dealer_pass"
shot 01-giris "Giriş"
xdotool key Return
await_window "Duyurular"
shot 02-acilis-duyurusu "Duyurular"
focus "Duyurular"; xdotool key Escape
await_gone "Duyurular"
shot 03-ana-pencere

# Search
click 207 177; type_text "fren"; xdotool key Return
shot 04-arama

# The product dialog, four pieces of the second row
double_click 200 369
await_window "Sepete Ekle"
focus "Sepete Ekle"; xdotool key ctrl+a; type_text 4
shot 05-urun-penceresi "Sepete Ekle"
xdotool key Return
await_gone "Sepete Ekle"

# The cart: every line marked
tab sepet
settle
click 70 259
shot 06-sepet

# The order
click 76 635
await_window "Sipariş Onay"
click_in "Sipariş Onay" 228 58      # Alıcı Ödemeli
settle
click_in "Sipariş Onay" 499 66      # the cargo company
sleep 0.3; xdotool key Down Return
click_in "Sipariş Onay" 739 199     # the message
type_text "Acil teslim rica ederiz."
shot 07-siparis-onay "Sipariş Onay"
click_in "Sipariş Onay" 385 496     # Evet
await_window "Bilgi"
shot 08-siparis-gonderildi "Bilgi"
focus "Bilgi"; xdotool key Return
await_gone "Bilgi"

# Balances, previous orders and an order's detail
tab bakiyeler
shot 09-bakiyeler
tab onceki
settle
double_click 200 379
await_window "Sipariş Ayrıntısı"
shot 11-siparis-ayrintisi "Sipariş Ayrıntısı"
focus "Sipariş Ayrıntısı"; xdotool key Escape
await_gone "Sipariş Ayrıntısı"
shot 10-onceki-siparisler

# The statement, an invoice and a card collection
tab ekstre
shot 12-cari-ekstre
double_click 200 315
await_window "Evrak Ayrıntısı"
shot 13-fatura "Evrak Ayrıntısı"
focus "Evrak Ayrıntısı"; xdotool key Escape
await_gone "Evrak Ayrıntısı"
double_click 200 363
await_window "Evrak Ayrıntı"
shot 14-tahsilat "Evrak Ayrıntı"
focus "Evrak Ayrıntı"; xdotool key Escape
await_gone "Evrak Ayrıntı"

# Mail and the password request, from the general menu
menu 1
await_window "Mail Gönder"
focus "Mail Gönder"
type_text "Fatura kopyası"; xdotool key Tab
type_text "Merhaba, SFA000008 numaralı faturanın bir kopyasını rica ederiz."
shot 15-mail "Mail Gönder"
xdotool key Escape
await_gone "Mail Gönder"
menu 2
await_window "Şifre Değiştirme İsteği"
click_in "Şifre Değiştirme İsteği" 330 238   # Yetkili
type_text "Tolga Tepebaşlı"; xdotool key Tab Tab
type_text "YENI2026"; xdotool key Tab
type_text "siparis@kuzeyyildiz.example"
shot 16-sifre-istegi "Şifre Değiştirme İsteği"
xdotool key Escape
stop_all

# ================= The representative =================
start_server "$work/temsilci.db"
start_client
login "$rep_user" "$rep_pass"
xdotool key Return
await_window "Cari Seçimi"
click_in "Cari Seçimi" 228 22        # Tüm Carileri Listeler
settle
click_in "Cari Seçimi" 150 95       # the first account
shot 17-cari-secimi "Cari Seçimi"
click_in "Cari Seçimi" 1071 648     # Seç
await_gone "Cari Seçimi"
await_window "Duyurular"
focus "Duyurular"; xdotool key Escape
await_gone "Duyurular"
shot 18-temsilci-ana-pencere
stop_all

# What the client's log holds after the run: no password.
if grep -qF -e "$dealer_pass" -e "$rep_pass" "$work/home/velmora.log" 2>/dev/null; then
  die "a password is in the client's log"
fi
log "done: $(ls "$out"/*.png | wc -l) pictures in $out"
