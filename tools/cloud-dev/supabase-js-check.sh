#!/usr/bin/env bash
# Runs supabase-js-check.cjs against the stand-in the fixture started (ENV_FILE). A machine without
# Node.js 20 or without the pinned client (npm could not install it) skips with exit code 77.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
env_file="$1"

if ! command -v node >/dev/null 2>&1; then echo "SKIP: Node.js not found"; exit 77; fi
major="$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)"
if [ "$major" -lt 20 ]; then echo "SKIP: Node.js 20 or newer needed, found $(node --version)"; exit 77; fi

pinned="$(node -p 'require(process.argv[1]).dependencies["@supabase/supabase-js"]' "$here/package.json")"
installed="$(node -p 'require(process.argv[1]).version' "$here/node_modules/@supabase/supabase-js/package.json" 2>/dev/null || true)"
if [ "$installed" != "$pinned" ]; then
    if ! command -v npm >/dev/null 2>&1; then echo "SKIP: npm not found"; exit 77; fi
    # Several test runs may start at once; one installs, the others wait for it.
    exec 8>"$here/.npm-install.lock"
    flock -w 200 8 || { echo "SKIP: timed out waiting for another npm install"; exit 77; }
    installed="$(node -p 'require(process.argv[1]).version' "$here/node_modules/@supabase/supabase-js/package.json" 2>/dev/null || true)"
    if [ "$installed" != "$pinned" ] &&
        ! (cd "$here" && timeout 180 npm ci --no-audit --no-fund --loglevel=error); then
        echo "SKIP: npm could not install the pinned @supabase/supabase-js $pinned"
        exit 77
    fi
fi

set -a
# shellcheck disable=SC1090
source "$env_file"
set +a
cd "$here" && exec timeout 120 node supabase-js-check.cjs
