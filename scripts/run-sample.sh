#!/usr/bin/env bash
# Installs what is missing, builds, and runs the client on the bundled sample game.
# Without a display it runs headless and says so. Extra arguments go to the client.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
BUILD_DIR=$root/build "$root/scripts/build.sh" | tail -n 3
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless (set ZANT_EXIT_AFTER_FRAMES to end after N frames; default 600)."
  export ZANT_HEADLESS=1
  export ZANT_EXIT_AFTER_FRAMES=${ZANT_EXIT_AFTER_FRAMES:-600}
fi
exec "$root/build/bin/zant-client" -workdir "$root/sample" "$@"
