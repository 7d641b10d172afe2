#!/usr/bin/env bash
# Runs the sample game against a local patch server, to watch the start-up update at work: a
# certificate authority made for this run, nginx on 127.0.0.1 over HTTPS (its rate limited so
# the progress can be followed) serving a gateway answer, a resource list and two packages, and
# the client on a copy of sample/ whose "rova/gateway" names that server.
#
# Installs what is missing and builds first. Without a display it runs headless for 900 frames.
# Everything lives in build/sample-update/, made afresh each run. Extra arguments go to the client.
# ZANT_SAMPLE_RATE sets nginx's rate per connection (default 256k).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
BUILD_DIR=$root/build "$root/scripts/build.sh" | tail -n 3

work=$root/build/sample-update
rm -rf "$work"
mkdir -p "$work/ca" "$work/server" "$work/nginx/temp" "$work/bin"

# The CA and a server certificate for 127.0.0.1, valid for this run only.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=zant sample update CA" \
  -keyout "$work/ca/ca.key" -out "$work/ca/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
  -keyout "$work/ca/server.key" -out "$work/ca/server.csr" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >"$work/ca/server.ext"
openssl x509 -req -in "$work/ca/server.csr" -CA "$work/ca/ca.pem" -CAkey "$work/ca/ca.key" \
  -CAcreateserial -days 2 -extfile "$work/ca/server.ext" -out "$work/ca/server.pem" 2>/dev/null

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
origin="https://127.0.0.1:$port"

# The program trusts the CA bundle beside itself: links to the built program and its modules in a
# folder of their own, so the build's folder keeps trusting only what it trusted before.
for file in zant-client libzant-toolkit.so libzant-physics3d.so libzant-audio.so; do
  ln "$root/build/bin/$file" "$work/bin/$file" 2>/dev/null || cp "$root/build/bin/$file" "$work/bin/"
done
cp "$work/ca/ca.pem" "$work/bin/cacert.pem"
printf '{"patchServerHost": "127.0.0.1:%s"}\n' "$port" >"$work/bin/zant-settings.json"

cp -r "$root/sample" "$work/game"
mkdir -p "$work/game/rova"
printf '%s/gateway.json\n' "$origin" >"$work/game/rova/gateway"
printf 'sample 1\n' >"$work/game/rova/ResSignSn"
python3 "$root/scripts/make-sample-update.py" "$root/sample" "$work/server" "$origin" sample

cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid "$work/nginx/nginx.pid";
lock_file "$work/nginx/nginx.lock";
error_log "$work/nginx/error.log" info;
events { worker_connections 64; }
http {
  access_log "$work/nginx/access.log";
  client_body_temp_path "$work/nginx/temp/body";
  proxy_temp_path "$work/nginx/temp/proxy";
  fastcgi_temp_path "$work/nginx/temp/fastcgi";
  uwsgi_temp_path "$work/nginx/temp/uwsgi";
  scgi_temp_path "$work/nginx/temp/scgi";
  types { application/json json; application/zip zip; }
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$port ssl;
    ssl_certificate "$work/ca/server.pem";
    ssl_certificate_key "$work/ca/server.key";
    root "$work/server";
    location /list/ { limit_rate ${ZANT_SAMPLE_RATE:-256k}; }
  }
}
CONF
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
"$nginx_bin" -p "$work/nginx/" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
trap 'kill "$nginx_pid" 2>/dev/null; wait "$nginx_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless (set ZANT_EXIT_AFTER_FRAMES to end after N frames; default 900)."
  export ZANT_HEADLESS=1
  export ZANT_EXIT_AFTER_FRAMES=${ZANT_EXIT_AFTER_FRAMES:-900}
fi
echo "Patch server: $origin (files in $work/server, log in $work/nginx/access.log)"
status=0
"$work/bin/zant-client" -workdir "$work/game" "$@" || status=$?
echo "Unpacked into $work/game/auc/Resources/ (serial: $(cat "$work/game/auc/Resources/LocalResSignSn" 2>/dev/null || echo none))"
exit $status
