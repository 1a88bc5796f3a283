#!/usr/bin/env bash
# Starts (once) a private Xvfb for a build tree and prints its DISPLAY.
# Usage: display.sh BUILD_DIR [stop]
set -eu
build=$1
state="$build/xvfb"
if [ "${2:-}" = stop ]; then
    [ -f "$state.pid" ] && kill "$(cat "$state.pid")" 2>/dev/null || true
    rm -f "$state.pid" "$state.display"
    exit 0
fi
exec 9>"$state.lock"
flock 9
if [ -f "$state.pid" ] && kill -0 "$(cat "$state.pid")" 2>/dev/null; then
    cat "$state.display"
    exit 0
fi
for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$state.log" 2>&1 9>&- &
    pid=$!
    for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
        echo "$pid" >"$state.pid"
        echo ":$n" >"$state.display"
        echo ":$n"
        exit 0
    fi
done
echo "display.sh: could not start Xvfb" >&2
exit 1
