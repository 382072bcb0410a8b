#!/usr/bin/env bash
# Runs the program: installs what is missing, builds, starts the reference
# server on the demo database (made on the first run), registers this
# workstation with a demo user, then starts the client configured to reach it.
# Without a display the client runs under Xvfb and a screenshot of its first
# window is written to build/ekran.png.
#
# Environment: VLM_RUN_PORT (application server, 9090), VLM_RUN_WEB_PORT
# (web side, 8080), VLM_RUN_DB (database file, build/velmora-demo.db);
# VLM_RUN_SMTP_HOST, VLM_RUN_SMTP_PORT (25), VLM_RUN_MAIL_TO: the SMTP relay
# the server delivers its mail to (without a host the mail stays queued);
# VLM_RUN_TLS=1: TLS for the application server and https for the web side,
# with a self-signed certificate made in the build folder and pinned by the
# client.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
build="${VLM_BUILD_DIR:-$top/build}"
client="$build/client/kurulum/velmora"
server="$build/server/vlm-server"
port="${VLM_RUN_PORT:-9090}"
webport="${VLM_RUN_WEB_PORT:-8080}"
db="${VLM_RUN_DB:-$build/velmora-demo.db}"

# This machine's identity, computed exactly as the client computes it.
kimlik=$("$client" --kimlik)
echo "Workstation identity: $kimlik"
"$server" --db "$db" --register-workstation "$kimlik"

# The server's own output goes to a log; it is shown when the server does not
# come up.
serverlog="$build/vlm-server.log"
mailargs=()
if [ -n "${VLM_RUN_SMTP_HOST:-}" ]; then
  mailargs=(--smtp-host "$VLM_RUN_SMTP_HOST" --smtp-port "${VLM_RUN_SMTP_PORT:-25}")
  if [ -n "${VLM_RUN_MAIL_TO:-}" ]; then mailargs+=(--mail-to "$VLM_RUN_MAIL_TO"); fi
fi
tlsargs=()
scheme=http
if [ "${VLM_RUN_TLS:-0}" = 1 ]; then
  cert="$build/vlm-tls.crt"
  key="$build/vlm-tls.key"
  if [ ! -f "$cert" ] || [ ! -f "$key" ]; then
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 365 \
      -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
      -keyout "$key" -out "$cert" 2>/dev/null
    chmod 600 "$key"
  fi
  tlsargs=(--tls-cert "$cert" --tls-key "$key")
  scheme=https
  export VLM_TLS=1 VLM_TLS_SERTIFIKA="$cert"
  echo "TLS on: certificate $cert (pinned by the client)"
else
  echo "TLS is off; VLM_RUN_TLS=1 bash scripts/run.sh turns it on (a self-signed certificate in $build)."
fi
"$server" --db "$db" --port "$port" --web-port "$webport" "${mailargs[@]}" "${tlsargs[@]}" >"$serverlog" 2>&1 &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT
listening=""
for _ in $(seq 1 300); do   # at most 30 s
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null \
    && (exec 3<>"/dev/tcp/127.0.0.1/$webport") 2>/dev/null; then listening=1; break; fi
  kill -0 "$server_pid" 2>/dev/null || break   # it has ended: no use waiting
  sleep 0.1
done
# A port held by another program answers too: the server must still be running.
if [ -z "$listening" ] || ! kill -0 "$server_pid" 2>/dev/null; then
  {
    if kill -0 "$server_pid" 2>/dev/null; then
      echo "The server did not start listening on 127.0.0.1:$port and :$webport within 30 s."
    else
      echo "The server has ended; it is not listening on 127.0.0.1:$port and :$webport."
    fi
    echo "Last lines of its log ($serverlog):"
    tail -n 20 "$serverlog"
  } >&2
  exit 1
fi
echo "Server listening on 127.0.0.1:$port (web side on $webport); its log: $serverlog"

export VLM_SUNUCU_HOST=127.0.0.1
export VLM_SUNUCU_PORT="$port"
export VLM_WEB_HOST="127.0.0.1:$webport"
export VLM_WEB_ADRESI="$scheme://127.0.0.1:$webport/"
export VLM_IPECHO_URL="$scheme://127.0.0.1:$webport/ip"
export VLM_KURULUM_URL="$scheme://127.0.0.1:$webport/exe/VLMSetup.exe"
export QTWEBENGINE_DISABLE_SANDBOX=1

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$client"
  exit 0
fi
shot="$build/ekran.png"
rm -f "$shot"
echo "No display: starting the client under Xvfb; screenshot in $shot"
VLM_SCREENSHOT="$shot" VLM_SCREENSHOT_QUIT=1 \
  xvfb-run -a -s "-screen 0 1366x768x24" "$client" || true
if [ -f "$shot" ]; then echo "Screenshot written: $shot"; else echo "No screenshot was written" >&2; exit 1; fi
