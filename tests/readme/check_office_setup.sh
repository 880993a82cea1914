#!/usr/bin/env bash
# The README's set-up of an office with several seats, run as written on a throw-away PostgreSQL
# server that listens on 127.0.0.1 alone: every fenced block the README marks <!-- office-setup -->,
# in the order it stands. The server, the administrator's computer and a seat are this one machine.
#
#   check_office_setup.sh README.md PROGRAM
#
# What the README names is replaced by the test's own before a block runs: server.office.lan by
# localhost, 192.168.1.10 by 127.0.0.1, the office network 192.168.1.0/24 by 127.0.0.1/32,
# listen_addresses '*' by '127.0.0.1', the port 5432 of the ~/.pgpass line by the throw-away
# server's. Every block reads the test's password twice on its standard input (the program's and
# the shell's password prompts).
#
# What cannot run in a test is stood in for by its effect on the throw-away server:
#   apt-get        installs nothing; checks that what the README installs is here (PostgreSQL,
#                  openssl, the program just built)
#   systemctl      restart / reload postgresql: pg_ctl restart / reload of the throw-away server
#   ufw            nothing: the throw-away server listens on 127.0.0.1 alone
#   timedatectl    nothing: the clock is this machine's
#   sudo           runs the command as this user (root); sudo -u postgres as the server's owner
#                  (postgres when run as root, else this user)
#   tavo-transport the program just built
# A machine without PostgreSQL's server or openssl skips the test (exit 77).
set -euo pipefail
readme="$1"
program="$2"

pg_bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)"
if [ -z "$pg_bin" ] || ! command -v openssl >/dev/null; then
    echo "PostgreSQL's server or openssl is not installed: skipped."
    exit 77
fi
root=false
[ "$(id -u)" -eq 0 ] && root=true

work="$(mktemp -d /tmp/tavo-readme.XXXXXX)"
chmod 755 "$work"
mkdir -p "$work/run" "$work/pghome" "$work/home" "$work/cwd"
$root && chown postgres "$work" "$work/run" "$work/pghome"

as_postgres() {
    if $root; then runuser -u postgres -- env HOME="$work/pghome" PATH="$PATH" "$@"; else PGUSER=postgres "$@"; fi
}
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
pg_opts="-k $work/run -p $port"
cleanup() {
    as_postgres "$pg_bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# A fresh server as a new Debian installation has it, but on a private socket: the superuser over
# the socket, nothing over TCP until the README's steps open it.
as_postgres "$pg_bin/initdb" -D "$work/data" -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
echo "local all all trust" | as_postgres tee "$work/data/pg_hba.conf" >/dev/null
printf "listen_addresses = ''\nfsync = off\nsynchronous_commit = off\nfull_page_writes = off\n" |
    as_postgres tee -a "$work/data/postgresql.conf" >/dev/null
as_postgres "$pg_bin/pg_ctl" -D "$work/data" -l "$work/log" -w -o "$pg_opts" start >/dev/null

export PATH="$pg_bin:$PATH" PGHOST="$work/run" PGPORT="$port" HOME="$work/home" QT_QPA_PLATFORM=offscreen
unset PGUSER PGDATABASE PGPASSWORD PGPASSFILE PGSSLMODE PGSSLROOTCERT XDG_CONFIG_HOME XDG_DATA_HOME XDG_RUNTIME_DIR
password='Readme-Test-pw-7'

# The stand-ins.
sudo() {
    if [ "${1:-}" = -u ]; then
        [ "$2" = postgres ] || { echo "sudo -u $2 is not stood in for" >&2; return 1; }
        shift 2
        if [ "$1" = tavo-transport ]; then shift; set -- "$program" "$@"; fi
        as_postgres "$@"
    else
        "$@"
    fi
}
apt-get() {
    local p
    for p in "$@"; do
        case "$p" in
        -*|install) ;;
        postgresql|postgresql-client) command -v psql pg_dump >/dev/null ;;
        openssl) command -v openssl >/dev/null ;;
        systemd-timesyncd|ufw) ;;
        ./tavo-transport_*) [ -x "$program" ] ;;
        *) echo "apt-get: $p is not stood in for" >&2; return 1 ;;
        esac
    done
}
systemctl() {
    case "$*" in
    "restart postgresql") as_postgres "$pg_bin/pg_ctl" -D "$work/data" -l "$work/log" -w -o "$pg_opts" restart >/dev/null ;;
    "reload postgresql") as_postgres "$pg_bin/pg_ctl" -D "$work/data" reload >/dev/null && sleep 1 ;;
    *) echo "systemctl $* is not stood in for" >&2; return 1 ;;
    esac
}
ufw() { :; }
timedatectl() { :; }
tavo-transport() { "$program" "$@"; }
install() {
    # Files handed to the server's owner; without root they stay this user's, who owns the server.
    if $root; then command install "$@"; return; fi
    local args=()
    while [ $# -gt 0 ]; do
        case "$1" in -o|-g) shift 2 ;; *) args+=("$1"); shift ;; esac
    done
    command install "${args[@]}"
}

# The marked blocks, each as one text (NUL-separated), with the test's names put in.
mapfile -d '' blocks < <(awk '
    /<!-- office-setup -->/ { marked = 1; next }
    marked && /^[[:space:]]*```/ { if (inside) { printf "%s", text; printf "%c", 0; inside = 0; marked = 0; text = "" } else inside = 1; next }
    inside { sub(/^[[:space:]]+/, ""); text = text $0 "\n" }
' "$readme" | sed -z -e 's/server\.office\.lan/localhost/g' -e 's/192\.168\.1\.10/127.0.0.1/g' \
    -e 's#192\.168\.1\.0/24#127.0.0.1/32#g' -e "s/listen_addresses = '\*'/listen_addresses = '127.0.0.1'/g" \
    -e "s/:5432:/:$port:/g")
[ "${#blocks[@]}" -ge 10 ] || { echo "the README's marked set-up blocks were not found" >&2; exit 1; }

cd "$work/cwd"
n=0
for block in "${blocks[@]}"; do
    n=$((n + 1))
    echo "== block $n"
    printf '%s' "$block" | sed 's/^/   /'
    # Not as an if's condition: there the shell would ignore set -e inside the block.
    set +e
    ( set -e; eval "$block" ) < <(printf '%s\n%s\n' "$password" "$password")
    rc=$?
    set -e
    if [ "$rc" -ne 0 ]; then
        echo "FAILED: block $n of the README" >&2
        tail -n 20 "$work/log" >&2
        exit 1
    fi
done

# What the set-up promised.
failures=0
expect() {
    local what="$1"; shift
    if "$@" >/dev/null 2>&1; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}
refuse() {
    local what="$1"; shift
    if "$@" >/dev/null 2>&1; then echo "FAILED: $what" >&2; failures=$((failures + 1)); else echo "ok: $what"; fi
}
user_sql() {   # user_sql ROLE SSLMODE SQL
    PGPASSWORD="$password" psql -X -Atc "$3" "postgresql://$1@localhost:$port/tavo?sslmode=$2&sslrootcert=$HOME/.postgresql/root.crt"
}
expect "the new clerk logs in with the password, checked by the server, over TLS with the office's certificate" \
    test "$(user_sql tavo_u2 verify-full 'SELECT current_user')" = tavo_u2
refuse "a login without TLS is refused" user_sql tavo_u2 disable 'SELECT 1'
refuse "a wrong password is refused" env PGPASSWORD=wrong psql -X -Atc 'SELECT 1' "postgresql://tavo_u2@localhost:$port/tavo?sslmode=verify-full"
refuse "the clerk cannot write the users' table" user_sql tavo_u2 verify-full "SET search_path = $(as_postgres psql -X -d tavo -Atc 'SELECT schema_name FROM public.tavo_office_years WHERE is_current'); UPDATE tbl_Users SET P_Users = TRUE"
expect "the year was closed into the next" test "$(as_postgres psql -X -d tavo -Atc 'SELECT count(*) FROM public.tavo_office_years')" = 2
expect "the year's backup was written" test -s tavo-year.dump
expect "the office's backup was written" test -s tavo-office.dump
expect "the seat points at the office" grep -rqs "localhost/tavo" "$HOME"
# A task whose user has no password here names no file, and says what went wrong.
set +e
missing="$("$program" --server "postgresql://tavo_u2@localhost/tavo?sslmode=verify-full" --new-year 2>&1)"
set -e
expect "a task without a password says it was not found or refused" grep -q "پيدا نشد يا پذيرفته نشد" <<<"$missing"
refuse "that message names no password file" grep -q "pgpass" <<<"$missing"
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "The README's office set-up works as written."
