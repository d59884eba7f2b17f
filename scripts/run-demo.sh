#!/usr/bin/env bash
# The main job: set up the machine, build, prepare a demo data folder inside
# the build tree (two sample employees with the seeder's time files) and run
# the punch server on it, on port 6000.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTOR_BUILD_DIR:-$here/build}

bash "$here/scripts/setup-deps.sh" run
bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

demo=$build/demo
"$build/tools/vantordemo" "$demo"

# The server's machine-wide setting (the data folder) and the per-user
# settings come from the demo's own settings folders, never from /etc/xdg
# or ~/.config.
export XDG_CONFIG_DIRS=$demo/xdg
export XDG_CONFIG_HOME=$demo/config
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR=$demo/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # No display: run without windows; messages go to standard error.
  export QT_QPA_PLATFORM=offscreen
fi
echo "Demo data folder: $demo/data"
echo "Serving punches on port 6000; stop with Ctrl+C."
exec "$build/server/vantorsrv"
