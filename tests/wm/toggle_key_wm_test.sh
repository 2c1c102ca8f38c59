#!/usr/bin/env bash
# The toggle key of the settings (GlobalToggleKey) under a real window
# manager on a virtual X server: taken, it hides and shows the window from
# another program's window; held by another X client first, the program
# says so, naming the key.
set -euo pipefail

holder="$2"
# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

common=(AutoHide\ 0 SpecialWindowLayout\ 0 FrameX\ 200 FrameY\ 150 FrameW\ 400
    WindowWidthToScreen\ 0 LockWindowPosition\ 0)

# --- Taken: the key hides and shows the window -------------------------------

start_tarvo "${common[@]}" "GlobalToggleKey Ctrl+Alt+T"
wait_until "the window did not open" window_is "$main" 200 150 - -
stays "the key's start showed a box" window_is "$main" 200 150 - -
no_box() {
    ! xdotool search --all --onlyvisible --pid "$tarvo_pid" --name '^Toggle Key$' >/dev/null 2>&1
}
no_box || fail "the program could not take a key no one holds"
# Pressed while another program's window has the keyboard.
activate "$other"
xdotool key ctrl+alt+t
wait_until "the toggle key did not hide the window" is_unmapped "$main"
xdotool key ctrl+alt+t
wait_until "the toggle key did not show the window" window_is "$main" 200 150 - -
stop_tarvo

# --- Held by another client: the program says so -------------------------------

# t (keysym 0x74) with Control (4) and Mod1 (8).
"$holder" 74 12 >"$work/holder.out" 2>&1 &
pids+=($!)
holding() { grep -q holding "$work/holder.out"; }
wait_until "the other client did not take the key: $(cat "$work/holder.out")" holding
start_tarvo "${common[@]}" "GlobalToggleKey Ctrl+Alt+T"
find_box() {
    box=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" --name '^Toggle Key$' \
        2>/dev/null | head -n 1)
    [ -n "$box" ]
}
wait_until "a key held by another client was not told" find_box
# (Its text, which names the key, is the core's and tested there.)
kill -0 "$tarvo_pid" || fail "the program ended"
stop_tarvo
echo "the toggle key is taken, works, and is told when another client holds it"
