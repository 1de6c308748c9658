#!/usr/bin/env bash
# Installs what is missing, builds, and starts the stand-in host with the module.
# Any arguments go to the host (--data DIR, --site FILE, --module PATH).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
dir=${DOORWARD_RUN_BUILD:-$here/build/run}
"$here/scripts/build.sh" "$dir" -DDOORWARD_BUILD_TESTS=OFF -DDOORWARD_BUILD_BENCH=OFF
host="$dir/bin/doorward-host"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    # A screen that holds the window at its default size.
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$host" "$@"
  fi
  export QT_QPA_PLATFORM=offscreen
fi
exec "$host" "$@"
