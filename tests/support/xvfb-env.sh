#!/usr/bin/env bash
# A private X server (Xvfb) for the tests that must see a real X11 display: popups placed by the
# display server, and pictures drawn by the xcb platform rather than the offscreen one.
#
#   xvfb-env.sh start ENV_FILE   start Xvfb on a free display number; ENV_FILE then holds DISPLAY=:N
#   xvfb-env.sh stop ENV_FILE    stop it and remove what it wrote
#
# Xvfb picks the display number itself (-displayfd), so several runs on one machine never collide.
# Starting fails loudly when there is no Xvfb: the tests that need it must not pass without it.
set -euo pipefail

stop_all() {
    local env_file="$1" state="" pid=""
    [ -f "$env_file" ] || return 0
    state="$(sed -n 's/^STATE_DIR=//p' "$env_file")"
    rm -f "$env_file"
    [ -n "$state" ] && [ -d "$state" ] || return 0
    if [ -f "$state/xvfb.pid" ]; then
        pid="$(cat "$state/xvfb.pid")"
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            kill -9 "$pid" 2>/dev/null || true
        fi
    fi
    rm -rf "$state"
}

start_all() {
    local env_file="$1" state display="" i
    stop_all "$env_file"
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "Xvfb is not installed (Debian package xvfb, listed in tools/packages.txt); the X11 tests cannot run" >&2
        return 1
    fi
    state="$(mktemp -d /tmp/tamberlo-xvfb.XXXXXX)"
    printf 'STATE_DIR=%s\n' "$state" >"$env_file"
    # No -auth (local clients only, no xauth needed) and the server's built-in fonts (no font packages).
    Xvfb -displayfd 3 -fp built-ins -screen 0 1600x1000x24 -dpi 96 -nolisten tcp -noreset \
        3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for ((i = 0; i < 200; i++)); do
        display="$(tr -dc '0-9' <"$state/display")"
        [ -n "$display" ] && break
        kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$display" ]; then
        echo "Xvfb did not start; its log:" >&2
        cat "$state/xvfb.log" >&2 || true
        return 1
    fi
    {
        printf 'STATE_DIR=%s\n' "$state"
        printf 'DISPLAY=:%s\n' "$display"
    } >"$env_file.tmp"
    mv "$env_file.tmp" "$env_file"
    echo "Xvfb running on :$display"
}

case "${1:-}" in
    start)
        start_all "$2" || { stop_all "$2"; exit 1; }
        ;;
    stop)
        stop_all "$2"
        ;;
    *)
        echo "usage: xvfb-env.sh start ENV_FILE | stop ENV_FILE" >&2
        exit 2
        ;;
esac
