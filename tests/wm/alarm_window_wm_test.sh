#!/usr/bin/env bash
# A raised alarm under a real window manager (fluxbox on a virtual X server
# of the test's own): it comes up above the other windows and asks for
# attention, while the keyboard stays with the window the user is typing in.
set -euo pipefail

# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"
probe="$tarvo"

trigger="$work/raise-alarm"
log="$work/probe.log"
QT_QPA_PLATFORM=xcb "$probe" "$trigger" >"$log" 2>&1 &
probe_pid=$!
pids+=("$probe_pid")

find_owner() {
    owner=$(xdotool search --onlyvisible --name '^alarm-owner$' 2>/dev/null | head -n 1)
    [ -n "$owner" ]
}
wait_until "the probe's window did not appear" find_owner

# The user works in another program's window.
activate "$other"
touch "$trigger"

find_alarm() {
    alarm=$(xdotool search --onlyvisible --name '^ TARVO Alarm Message$' 2>/dev/null | head -n 1)
    [ -n "$alarm" ]
}
wait_until "the alarm did not appear" find_alarm

seen="active: $(xdotool getactivewindow 2>/dev/null || true)"
stays "the alarm took the focus from the window in use" is_active "$other"

net_state() {
    state=$(xprop -id "$alarm" -notype _NET_WM_STATE 2>/dev/null || true)
    seen="$state"
    grep -q "$1" <<<"$state"
}
wait_until "the alarm is not kept above the other windows" net_state _NET_WM_STATE_ABOVE
wait_until "the alarm does not ask for attention" net_state _NET_WM_STATE_DEMANDS_ATTENTION

# The user goes on in the other window: the alarm stays on top of it.
activate "$other"
on_top() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n "s/.*# *//p")
    seen="stacking: $stacking"
    [ "$(printf '%d' "${stacking##*, }")" = "$alarm" ]
}
stays "the alarm went below the window in use" on_top

# A click on the alarm gives it the keyboard; Return is its OK, and the
# probe ends with it.
xdotool mousemove --window "$alarm" 60 70 click 1
wait_until "a click did not give the alarm the keyboard" is_active "$alarm"
xdotool key Return
probe_ended() { ! kill -0 "$probe_pid" 2>/dev/null; }
wait_until "OK did not close the alarm" probe_ended
echo "PASS"
