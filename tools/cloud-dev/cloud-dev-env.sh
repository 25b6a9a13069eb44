#!/usr/bin/env bash
# Throwaway PostgreSQL 15 cluster plus the cloud stand-in, for tests and local development.
#
#   cloud-dev-env.sh start ENV_FILE SERVER_BINARY   start both; ENV_FILE then tells where they are
#   cloud-dev-env.sh stop ENV_FILE                  stop both and remove everything they wrote
#   cloud-dev-env.sh run [SERVER_BINARY] [PORT]     start on a fixed port (54321), print how to point
#                                                   the application at it, stop on Ctrl-C
#
# PostgreSQL listens on a Unix socket in a private directory only, never on TCP. As root, the cluster
# runs as the postgres user (PostgreSQL refuses to run as root).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

pg_bin() {
    local dir
    for dir in /usr/lib/postgresql/15/bin; do
        [ -x "$dir/initdb" ] && { echo "$dir"; return; }
    done
    dirname "$(command -v initdb)"
}

as_db_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

wait_for_file() {  # path, tenths of a second
    local i
    for ((i = 0; i < $2; i++)); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

stop_all() {
    local env_file="$1" state="" server_pid=""
    [ -f "$env_file" ] || return 0
    state="$(sed -n 's/^STATE_DIR=//p' "$env_file")"
    rm -f "$env_file"
    [ -n "$state" ] && [ -d "$state" ] || return 0
    for pid_file in "$state"/server*.pid; do
        [ -f "$pid_file" ] || continue
        server_pid="$(cat "$pid_file")"
        if kill -0 "$server_pid" 2>/dev/null; then
            kill "$server_pid" 2>/dev/null || true
            for _ in $(seq 50); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
            kill -9 "$server_pid" 2>/dev/null || true
        fi
    done
    if [ -f "$state/pg/postmaster.pid" ]; then
        as_db_owner "$(pg_bin)/pg_ctl" -D "$state/pg" -m fast -w -t 20 stop >/dev/null 2>&1 || true
    fi
    rm -rf "$state"
}

start_server() {  # state, binary, name, port, extra arguments...
    local state="$1" binary="$2" name="$3" port="$4"
    shift 4
    "$binary" --port "$port" --port-file "$state/$name.port" --anon-key-file "$state/anon-key" \
        --db-socket-dir "$state/sock" --db-name tamberlo --db-user postgres \
        --jwt-secret-file "$state/jwt-secret" --test-hooks "$@" \
        </dev/null >>"$state/$name.log" 2>&1 &
    echo $! >"$state/$name.pid"
    if ! wait_for_file "$state/$name.port" 200; then
        echo "cloud stand-in ($name) did not start; its log:" >&2
        cat "$state/$name.log" >&2 || true
        return 1
    fi
}

start_all() {
    local env_file="$1" binary="$2" port="${3:-0}" state bin
    [ -x "$binary" ] || { echo "no stand-in binary at $binary (build it first)" >&2; return 1; }
    stop_all "$env_file"
    bin="$(pg_bin)"
    state="$(mktemp -d /tmp/tamberlo-cloud-dev.XXXXXX)"
    chmod 755 "$state"
    mkdir -p "$state/pg" "$state/sock"
    chmod 700 "$state/pg" "$state/sock"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$state/pg" "$state/sock"; fi
    printf 'STATE_DIR=%s\n' "$state" >"$env_file"

    as_db_owner "$bin/initdb" -D "$state/pg" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$state/initdb.log" 2>&1 ||
        { cat "$state/initdb.log" >&2; return 1; }
    as_db_owner "$bin/pg_ctl" -D "$state/pg" -l "$state/sock/postgres.log" -w -t 30 \
        -o "-c listen_addresses='' -k $state/sock -p 5432 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null || { cat "$state/sock/postgres.log" >&2; return 1; }
    local psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$state/sock" -p 5432 -U postgres)
    "${psql[@]}" -d postgres -c 'create database tamberlo' >/dev/null
    "${psql[@]}" -d tamberlo -f "$here/local-auth.sql" -f "$here/schema.sql" >/dev/null

    if [ -n "${TAMBERLO_CLOUD_DEV_SECRET_FILE:-}" ]; then
        # A kept secret keeps the publishable key the same from one run to the next.
        if [ ! -s "$TAMBERLO_CLOUD_DEV_SECRET_FILE" ]; then
            (umask 077; head -c 48 /dev/urandom | base64 | tr -d '\n/+=' >"$TAMBERLO_CLOUD_DEV_SECRET_FILE")
        fi
        (umask 077; cp "$TAMBERLO_CLOUD_DEV_SECRET_FILE" "$state/jwt-secret")
    else
        (umask 077; head -c 48 /dev/urandom | base64 | tr -d '\n/+=' >"$state/jwt-secret")
    fi
    # Lower PBKDF2 cost here keeps sign-up-heavy tests quick; the stored hash names its own cost.
    start_server "$state" "$binary" server "$port" --password-iterations "${TAMBERLO_CLOUD_DEV_ITERATIONS:-20000}"
    # A second stand-in on the same database waits for confirmations and gives 3-second tokens.
    start_server "$state" "$binary" server-confirm 0 --confirm-signups --jwt-expiry 3 --password-iterations 2000

    {
        printf 'STATE_DIR=%s\n' "$state"
        printf 'SUPABASE_URL=http://127.0.0.1:%s\n' "$(cat "$state/server.port")"
        printf 'SUPABASE_CONFIRM_URL=http://127.0.0.1:%s\n' "$(cat "$state/server-confirm.port")"
        printf 'SUPABASE_ANON_KEY=%s\n' "$(cat "$state/anon-key")"
    } >"$env_file.tmp"
    mv "$env_file.tmp" "$env_file"
}

case "${1:-}" in
    start)
        start_all "$2" "$3" || { stop_all "$2"; exit 1; }
        ;;
    stop)
        stop_all "$2"
        ;;
    run)
        binary="${2:-$here/../../build/tools/cloud-dev/tamberlo-cloud-dev}"
        export TAMBERLO_CLOUD_DEV_SECRET_FILE="${TAMBERLO_CLOUD_DEV_SECRET_FILE:-$here/../../build/cloud-dev-jwt-secret}"
        env_file="$(mktemp /tmp/tamberlo-cloud-dev-env.XXXXXX)"
        trap 'stop_all "$env_file"; rm -f "$env_file"' EXIT
        trap 'exit 0' INT TERM
        start_all "$env_file" "$binary" "${3:-54321}"
        url="$(sed -n 's/^SUPABASE_URL=//p' "$env_file")"
        key="$(sed -n 's/^SUPABASE_ANON_KEY=//p' "$env_file")"
        echo "Cloud stand-in running at $url (Ctrl-C stops it and deletes its data)."
        echo "Build the application against it:"
        echo "  cmake -S . -B build -DTAMBERLO_SUPABASE_URL=$url -DTAMBERLO_SUPABASE_KEY=$key && tools/dev run"
        while true; do sleep 3600; done
        ;;
    *)
        echo "usage: cloud-dev-env.sh start ENV_FILE SERVER_BINARY | stop ENV_FILE | run [SERVER_BINARY] [PORT]" >&2
        exit 2
        ;;
esac
