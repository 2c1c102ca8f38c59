#!/usr/bin/env bash
# What the settings sheet's changes do to the main window under a real window
# manager (fluxbox on a virtual X server of the test's own): Keep on Top puts
# the window in the window manager's above state at once and takes it out
# again, and holds from the start; docking at the left edge puts the window
# against that edge, as high as the screen lets it be; invisible mode hides
# and shows a rolled-up window at once. The program is the
# settings probe: the program itself, with the sheet played by a script
# (settings_probe.cpp says what each request does).
set -euo pipefail

# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

request="$work/request"
# Named as the program is, so its windows are found as the program's.
tarvo_env=("SETTINGS_PROBE_REQUEST=$request" RESOURCE_NAME=tarvo)
common=(AutoHide\ 0 InvisibleOnAutoHide\ 0 MenuVisible\ 1 CenterWindowHorizontally\ 0
    CenterWindowVertically\ 0 LockWindowPosition\ 0 LayoutRowType\ 1 LayoutColType\ 3
    WindowWidthToScreen\ 0 WindowHeightToScreen\ 0 SpecialWindowLayout\ 0 FrameX\ 100
    FrameY\ 100 FrameW\ 400)

# Has the sheet do what the line says, and waits until it has.
sheet() {
    printf '%s\n' "$1" >"$request.new"
    mv "$request.new" "$request"
    carried_out() {
        seen="the request still waiting"
        [ ! -s "$request" ]
    }
    wait_until "the sheet did not carry out '$1'" carried_out
}

# The window manager's states of the main window.
is_above() {
    seen=$(xprop -id "$main" _NET_WM_STATE 2>/dev/null)
    grep -q '_NET_WM_STATE_ABOVE' <<<"$seen"
}
is_not_above() {
    seen=$(xprop -id "$main" _NET_WM_STATE 2>/dev/null)
    ! grep -q '_NET_WM_STATE_ABOVE' <<<"$seen"
}
# The window manager's frame of a window: its ancestor that is a child of
# the root window.
root=$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')))
frame_of() {
    local win=$1 parent
    while :; do
        parent=$(($(xwininfo -id "$win" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')))
        if [ "$parent" -eq "$root" ]; then
            echo "$win"
            return
        fi
        win=$parent
    done
}
# Whether window $1 is stacked above window $2: the root's children are
# listed from the top-most down.
stacked_above() {
    local first second line id
    first=$(frame_of "$1") && second=$(frame_of "$2") || return 1
    line=0
    seen="stacked below"
    while read -r id; do
        if [ $((id)) -eq "$first" ]; then
            seen="stacked above"
            return 0
        fi
        [ $((id)) -eq "$second" ] && return 1
    done < <(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p')
    seen="neither window among the root's children"
    return 1
}
# The value of a settings line of the saved configuration.
stored() { sed -n "s/^$1 \([0-9-]*\)\r\$/\1/p" "$dir/program/Buttons.cfg"; }

# --- Keep on Top -----------------------------------------------------------------

start_tarvo "${common[@]}" "TopMost 0"
wait_until "the window did not open at its place" window_is "$main" 100 100 400 -
stays "the window is above the others without Keep on Top" is_not_above
# The other program's window over it, and with the focus.
xdotool windowmove "$other" 150 120
activate "$other"
wait_until "the other window is not above the program's" stacked_above "$other" "$main"

# a. Keep on Top set: above at once, even below the window that has the focus.
sheet "top 1"
wait_until "Keep on Top did not put the window in the above state" is_above
wait_until "the window kept on top is not above the others" stacked_above "$main" "$other"
activate "$other"
stays "the window kept on top went below the focused one" stacked_above "$main" "$other"

# b. Cleared: out of the above state, back among the others.
sheet "top 0"
wait_until "clearing Keep on Top did not take the window out of the above state" is_not_above
activate "$other"
wait_until "the window no longer on top stays above the focused one" stacked_above "$other" "$main"

# c. Set again, saved, and above from the next start on.
sheet "top 1"
wait_until "Keep on Top did not put the window in the above state again" is_above
exit_tarvo
[ "$(stored TopMost)" = 1 ] || fail "Keep on Top was not saved (TopMost '$(stored TopMost)')"
launch_tarvo
wait_until "the window kept on top is not above from the start" is_above
activate "$other"
stays "the window kept on top went below the focused one after the start" \
    stacked_above "$main" "$other"
stop_tarvo

# --- Docking at the left edge ----------------------------------------------------

start_tarvo "${common[@]}" "TopMost 0"
wait_until "the window did not open at its place" window_is "$main" 100 100 400 -
activate "$main"
sheet "dock left"
# At the screen's left edge and its top, as high as a maximized window less
# three edges of 2 pixels and 2 pixels.
docked_left() {
    window_is "$main" 0 "$area_y" - - && [ "$h" -eq $((area_h - ft - fb - 8)) ] && [ "$w" -lt 400 ]
}
wait_until "docking at the left edge did not put the window there at the screen's height" docked_left
stays "the window docked at the left edge did not stay there" docked_left
# Without its menu bar, the window is closed by the window manager, as by its
# close button: that saves too.
activate "$main"
xdotool key super+F8
ended() {
    seen="still running"
    ! kill -0 "$tarvo_pid" 2>/dev/null
}
polls=600 wait_until "closing the window did not end the program" ended
[ "$(stored SpecialWindowLayout)" = 2 ] ||
    fail "the dock was not saved (SpecialWindowLayout '$(stored SpecialWindowLayout)')"
[ "$(stored MenuVisible)" = 0 ] || fail "the menu bar of the side dock was not saved hidden"

# --- Invisible mode --------------------------------------------------------------

# The sheet opened while the window is rolled up (from the tray's menu) hides
# the strip at once, and shows the window again. (Mapped anew, it may get the
# focus, and come back whole.)
# A later line of a setting counts over an earlier one.
start_tarvo "${common[@]}" "AutoHide 1" "TopMost 0" "AutoHideShowCaptionBar 1"
wait_until "the window did not open at its place" window_is "$main" 100 100 400 -
activate "$main"
read_window "$main"
full_h=$h
caption=$ft
xdotool mousemove 950 500
activate "$other"
wait_until "losing the focus did not roll the window up" rolled_up_at "$main" 100 100 400
sheet "invisible 1"
wait_until "invisible mode did not hide the rolled-up window" is_unmapped "$main"
sheet "invisible 0"
wait_until "invisible mode cleared did not show the window again" window_is "$main" 100 100 400 -
stop_tarvo

echo "the settings take effect on the window under the window manager"
