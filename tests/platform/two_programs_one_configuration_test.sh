#!/bin/sh
# Two real programs on one program folder, each with a runtime folder of its
# own (as two sessions, or two machines on a shared folder, have): the second
# finds the configuration in use, opens it read-only when no one answers and,
# asked to end, saves its changes under another name, never over the file.
# The first, asked to end after a third program changed the file, keeps both
# as well. Each says on standard error what happened.
set -eu
tarvo="$1"
work=$(mktemp -d)
first=
second=
trap '[ -n "$first" ] && kill -KILL "$first" 2>/dev/null; [ -n "$second" ] && kill -KILL "$second" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config"
mkdir -p "$work/program" "$work/run1" "$work/run2" "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0"
chmod 700 "$work/run1" "$work/run2"
printf '[Settings]\nTarvoFirstUse=0\n' >"$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini"
# The one-time launch long past is dropped while loading: each program has
# a change to save when it ends.
printf 'TARVO CONFIGURATION FILE v9.0\r\nx\r\nBUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nSCHEDULE One_Time 6 15 2001 2 0 pm\r\nend\r\n' \
    >"$work/program/Buttons.cfg"
cp "$work/program/Buttons.cfg" "$work/original.cfg"
lock="$work/program/.Buttons.cfg.lock"

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
    done
    exit 1
}

# Polls for up to 10 s.
wait_for() {
    for _ in $(seq 1 100); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}

ends() {
    kill -s TERM "$1"
    wait_for "! kill -0 $1 2>/dev/null" || fail "$2 still running 10 s after SIGTERM"
    status=0
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || fail "$2 ended with $status"
}

(cd "$work/program" && XDG_RUNTIME_DIR="$work/run1" exec "$tarvo") >"$work/first.log" 2>&1 &
first=$!
wait_for "grep -q 'pid $first' '$lock' 2>/dev/null" || fail "the first program did not lock the configuration"
host=$(uname -n)
grep -qx "host $host" "$lock" || fail "the lock does not name the host $host: $(cat "$lock")"

(cd "$work/program" && XDG_RUNTIME_DIR="$work/run2" exec "$tarvo") >"$work/second.log" 2>&1 &
second=$!
wait_for "ls '$work/run2'/*.socket >/dev/null 2>&1" || fail "the second program never listened"
# Its question is up; no one answers it.
sleep 1
kill -0 "$second" 2>/dev/null || fail "the second program ended by itself"
ends "$second" "the second program"
second=
grep -q "Configuration In Use: The configuration \"Buttons\" is in use by another TARVO (process $first on $host)" \
    "$work/second.log" || fail "the second program did not say who has the configuration"
cmp -s "$work/original.cfg" "$work/program/Buttons.cfg" || fail "the second program saved over the configuration"
[ -f "$work/program/Buttons (2).cfg" ] || fail "the second program's changes were not kept"
grep -q SCHEDULE "$work/program/Buttons (2).cfg" && fail "Buttons (2) is not the second program's configuration"
grep -q "Saved Under Another Name: Your configuration has been saved as \"Buttons (2)\"" "$work/second.log" ||
    fail "the second program did not say where its changes went"
echo "the second program opened it read-only and kept its changes as Buttons (2)"

# A third program saves the configuration the first one has loaded.
printf 'TARVO CONFIGURATION FILE v9.0\r\nx\r\nBUTTONS\r\nCATEGORY Theirs\r\n' >"$work/theirs.cfg"
cp "$work/theirs.cfg" "$work/program/Buttons.cfg.new"
mv "$work/program/Buttons.cfg.new" "$work/program/Buttons.cfg"
ends "$first" "the first program"
first=
cmp -s "$work/theirs.cfg" "$work/program/Buttons.cfg" || fail "the first program saved over the other's changes"
[ -f "$work/program/Buttons (3).cfg" ] || fail "the first program's changes were not kept"
grep -q "CATEGORY Main" "$work/program/Buttons (3).cfg" || fail "Buttons (3) is not the first program's configuration"
grep -q SCHEDULE "$work/program/Buttons (3).cfg" && fail "Buttons (3) misses the first program's change"
grep -q "Configuration Changed Elsewhere: The configuration file $work/program/Buttons.cfg has been changed by another program" \
    "$work/first.log" || fail "the first program did not say the file had changed"
grep -q "saved as \"Buttons (3)\"" "$work/first.log" || fail "the first program did not say where its changes went"
echo "the first program found the file changed and kept both"
