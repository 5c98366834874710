#!/usr/bin/env bash
# Starts the program from the build tree. Without a display it starts a virtual one.
set -euo pipefail
build=${1:-build}
bin="$build/bin"
if [ -x "$bin/tessarine" ]; then
    prog=("$bin/tessarine")
    # The substation example shows the voltage levels; the radial feeder is the fallback.
    for study in examples/substation.tsnd examples/radial-feeder.tsnd; do
        if [ -f "$study" ]; then
            prog+=("$(pwd)/$study")
            break
        fi
    done
else
    exec "$bin/tessarine-cli" --help
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    echo "No display found: running under a virtual X server (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "${prog[@]}"
fi
exec "${prog[@]}"
