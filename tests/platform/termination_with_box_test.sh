#!/usr/bin/env bash
# The real program on a virtual X server, asked to end by SIGTERM while a box
# or dialog of its own is up, or is about to come up as it closes: it ends as
# Exit ends it, without waiting for anyone to answer. The configuration is
# damaged, so the start shows "Bad Keyword", and the save at the close keeps
# the file as it was beside it ("Damaged Configuration Kept").
set -euo pipefail

tarvo="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is missing (tools/install-deps installs it)"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb=
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case): $*"
    [ -s "$work/$case/tarvo.log" ] && cat "$work/$case/tarvo.log"
    exit 1
}

# Polls (up to about 10 s) for a shown window whose title matches; prints its id.
window() {
    local id i
    for ((i = 0; i < 200; i++)); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

exec {displayfd}>"$work/display"
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec {displayfd}>&-
for ((i = 0; i < 200; i++)); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "the X server did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")" SDL_AUDIODRIVER=dummy
# No session bus, but an address where none listens (see
# tests/wm/wm_session.sh).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
unset QT_QPA_PLATFORM

# A button with a one-time launch long past, dropped while loading (so the
# configuration is changed and saved at the close), and one with a line the
# reader does not know.
damaged='TARVO CONFIGURATION FILE v9.0\r\nx\r\nBUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nSCHEDULE One_Time 6 15 2001 2 0 pm\r\nend\r\nBUTTON 2 /bin/ls\r\nNOT_A_KEYWORD x\r\nend\r\n'

# What happens between the start's box coming up and the signal.
start_box_up() { :; }
start_box_answered() {
    # The key goes to the box itself; the release then finds it gone.
    xdotool key --window "$1" Return 2>/dev/null || true
    window '^ TARVO ' >/dev/null || fail "no main window after the box was answered"
}
dialog_up() {
    start_box_answered "$1"
    local main
    main=$(window '^ TARVO ') || fail "no main window"
    xdotool windowfocus "$main" 2>/dev/null || true
    xdotool key ctrl+s
    window '^ Tarvo Settings$' >/dev/null || fail "the Settings sheet did not open"
}

for case in start_box_up start_box_answered dialog_up; do
    run="$work/$case"
    export XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run/run"
    mkdir -p "$run/program" "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '[Settings]\nTarvoFirstUse=0\n' >"$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini"
    printf "$damaged" >"$run/program/Buttons.cfg"
    cp "$run/program/Buttons.cfg" "$run/original.cfg"

    (cd "$run/program" && exec "$tarvo") >"$run/tarvo.log" 2>&1 &
    pid=$!
    box=$(window '^Bad Keyword$') || fail "the start showed no box"
    "$case" "$box"

    sent=$(date +%s%N)
    kill -TERM "$pid"
    # Polled for up to 10 s; it is meant to end within a second, but under the
    # sanitizers on a loaded machine a sound module still loading when the
    # signal comes takes seconds to finish.
    for ((i = 0; i < 1000; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    ended=$(date +%s%N)
    if kill -0 "$pid" 2>/dev/null; then
        fail "still running 10 s after SIGTERM; shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    fi
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "ended with $status"
    cmp -s "$run/original.cfg" "$run/program/Buttons.cfg.damaged" ||
        fail "the damaged file was not kept as it was"
    if ! grep -q 'BUTTON 1 /bin/sh' "$run/program/Buttons.cfg" ||
        grep -q 'SCHEDULE\|NOT_A_KEYWORD' "$run/program/Buttons.cfg"; then
        fail "the configuration was not saved: $(cat "$run/program/Buttons.cfg")"
    fi
    echo "$case: ended $(((ended - sent) / 1000000)) ms after SIGTERM, damaged file kept, configuration saved"
done
