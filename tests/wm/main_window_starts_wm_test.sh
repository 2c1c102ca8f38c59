#!/usr/bin/env bash
# The main window of the real program from one start to the next, under a
# real window manager (fluxbox on a virtual X server of the test's own): the
# caption the window manager shows after the first-use questions and after a
# switch of configuration, the help beside the dialog that opened it, a size
# the user gave kept over a restart, the place kept at a 2x scale, and a
# place stored on no screen brought onto it.
set -euo pipefail

screen_w=1600
screen_h=1200
# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

common=(AutoHide\ 0 TopMost\ 0 MenuVisible\ 1 CenterWindowHorizontally\ 0
    CenterWindowVertically\ 0 LockWindowPosition\ 0 LayoutRowType\ 1 LayoutColType\ 3
    ButtonWidth\ 54 ButtonHeight\ 64 ButtonSpacing\ 1 SpecialWindowLayout\ 0)

# Within a pixel: at a scale of 2 the window sits on even pixels only.
near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }

# The value of a settings line of a configuration of the current program folder.
stored() { sed -n "s/^$2 \([0-9-]*\)\r\$/\1/p" "$dir/program/$1.cfg"; }

# --- The caption ---------------------------------------------------------------

# A first start: the program asks its questions over its window.
first_use=1 start_tarvo "${common[@]}" "FrameX 100" "FrameY 100" "FrameW 400"
write_configuration Other "${common[@]}" "FrameX 100" "FrameY 100" "FrameW 400"
# Answers the questions No, up to the last one, the tutorial's.
answer_question() {
    local box name
    box=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" \
        --name '^(Want Some Buttons\?|Use TARVO Tutorial\?)$' 2>/dev/null | head -n 1)
    seen="no question open"
    [ -n "$box" ] || return 1
    name=$(xdotool getwindowname "$box" 2>/dev/null) || return 1
    xdotool windowactivate "$box" 2>/dev/null || true
    xdotool key --window "$box" n 2>/dev/null || true
    [ "$name" = "Use TARVO Tutorial?" ]
}
wait_until "the first-use questions did not end with the tutorial's" answer_question

# The window's caption as the window says it (both names) and as the window
# manager shows it.
caption_is() {
    local net name
    net=$(xprop -id "$main" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
    name=$(xprop -id "$main" -notype WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
    seen="_NET_WM_NAME '$net', WM_NAME '$name'"
    [[ "$net" == " TARVO       $1: Main"* ]] && [ "$name" = "$net" ]
}
wait_until "the caption after the questions is not the configuration's" caption_is Buttons
wm_shows buttons || fail "the window manager does not show the caption ($seen)"
! wm_shows loading || fail "the window manager still shows the loading caption"

# A switch of configuration loads the other one.
activate "$main"
# Keys go to the window that has the focus, as a hand types them: told a
# window, xdotool sends the events to it directly once it has lost the focus,
# so the release of a Ctrl that opened a dialog never reaches the X server and
# the Ctrl stays down for every later key.
xdotool key alt+g
sleep 0.2
xdotool key 2
wait_until "the caption after the switch is not the configuration's" caption_is Other
wm_shows other || fail "the window manager does not show the caption after the switch"
! wm_shows loading || fail "the window manager still shows the loading caption after the switch"

# --- Help beside the dialog that opened it ------------------------------------

activate "$main"
xdotool key ctrl+s
find_dialog() {
    dialog=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" --name '^ Tarvo Settings$' \
        2>/dev/null | head -n 1)
    [ -n "$dialog" ]
}
wait_until "Settings... opened no dialog" find_dialog
activate "$dialog"
xdotool key alt+h
find_help() {
    help=$(xdotool search --onlyvisible --name '^TARVO Help$' 2>/dev/null | head -n 1)
    [ -n "$help" ]
}
wait_until "the dialog's Help did not open the help" find_help
# The help's close button, while the dialog is still open. (Closed, a Qt
# window gives up its X window.)
activate "$help"
xdotool key super+F8
is_closed() { ! xwininfo -id "$1" >/dev/null 2>&1 || is_unmapped "$1"; }
wait_until "the help did not close while the dialog was open" is_closed "$help"
window_is "$dialog" - - - - || fail "closing the help closed the dialog ($seen)"
# The tray icon's click, while the dialog is open, brings the dialog and
# leaves the main window as it is.
wait_until "the tray icon did not appear in the toolbar" find_tray
read_window "$tray"
xdotool mousemove $((cx + w / 2)) $((cy + h / 2)) click 1
wait_until "the tray icon's click did not bring the open dialog" is_active "$dialog"
stays "the tray icon's click hid the main window behind its dialog" window_is "$main" - - - -
activate "$dialog"
# The dialog is gone by the key's release.
xdotool key --window "$dialog" Escape 2>/dev/null || true
wait_until "the dialog did not close" is_closed "$dialog"
stop_tarvo

# --- A size the user gives is kept ---------------------------------------------

slots="1 2 3 4 5 6 7 8" start_tarvo "${common[@]}" "FrameX 200" "FrameY 150" "FrameW 400"
# Seven buttons of 54 fit across 400 pixels: two rows of 64, the menu bar above.
wait_until "the window did not open at its width" window_is "$main" 200 150 400 -
stays "the window did not stay at its width" window_is "$main" 200 150 400 -
read_window "$main"
bar=$((h - (2 * 64 + 3)))
# The user makes it twelve buttons wide and three rows high.
wide=$((12 * 55 + 1))
high=$((3 * 65 + 1 + bar))
xdotool windowsize "$main" "$wide" "$high"
wait_until "the window did not take the size given" window_is "$main" 200 150 "$wide" "$high"
stays "the grid did not keep the size given" window_is "$main" 200 150 "$wide" "$high"
exit_tarvo
launch_tarvo
wait_until "the size given was not kept over a restart" window_is "$main" 200 150 "$wide" "$high"
stays "the size given did not stay after the restart" window_is "$main" 200 150 "$wide" "$high"
stop_tarvo

# --- At a scale of 2 ------------------------------------------------------------

# The configuration's frame is in the screen's pixels, as the window manager
# sees them: eight buttons of 55 at a scale of 1 are four at a scale of 2.
tarvo_env=(QT_SCALE_FACTOR=2)
start_tarvo "${common[@]}" "FrameX 411" "FrameY 344" "FrameW 440"
on_screen() {
    window_is "$1" - - - - && near "$ox" "$2" && near "$oy" "$3" && near "$w" "$4" &&
        [ $((ox + fl + w + fr)) -le "$screen_w" ] && [ $((oy + ft + h + fb)) -le "$screen_h" ]
}
wait_until "the window at a scale of 2 is not at its stored place and width" \
    on_screen "$main" 411 344 440
stays "the window at a scale of 2 left its stored place" on_screen "$main" 411 344 440
# Moved by the user, it is stored where it went, and comes back there.
xdotool windowmove "$main" 700 500
moved() {
    window_is "$main" - - - - && [ "$ox" -ne 411 ] && [ "$ox" -gt 600 ]
}
wait_until "the window at a scale of 2 did not move" moved
sleep 0.3
read_window "$main"
at_x=$ox at_y=$oy at_w=$w
exit_tarvo
near "$(stored Buttons FrameX)" "$at_x" && near "$(stored Buttons FrameY)" "$at_y" &&
    near "$(stored Buttons FrameW)" "$at_w" ||
    fail "the place at a scale of 2 was stored as $(stored Buttons FrameX),$(stored Buttons FrameY) \
width $(stored Buttons FrameW), not as the screen has it: $at_x,$at_y width $at_w"
launch_tarvo
wait_until "the window at a scale of 2 did not come back where it was" \
    on_screen "$main" "$at_x" "$at_y" "$at_w"
stop_tarvo

# --- A place on no screen ------------------------------------------------------

# Stored while a larger screen or another monitor was there: the window opens
# wholly on the work area, as near to that place as fits.
tarvo_env=()
start_tarvo "${common[@]}" "FrameX 5000" "FrameY 4000" "FrameW 400"
on_work_area() {
    window_is "$main" - - - - && [ "$ox" -ge "$area_x" ] && [ "$oy" -ge "$area_y" ] &&
        [ $((ox + fl + w + fr)) -le $((area_x + area_w)) ] &&
        [ $((oy + ft + h + fb)) -le "$area_bottom" ]
}
wait_until "the window stored on no screen did not open on the work area" on_work_area
stays "the window stored on no screen left the work area" on_work_area
# Against the work area's right edge, as near to 5000 as its width fits (its
# height is the grid's, found after the place).
read_window "$main"
[ $((ox + fl + w + fr)) -eq $((area_x + area_w)) ] ||
    fail "the window stored on no screen is not as near its place as fits ($seen)"
stop_tarvo

echo "the main window keeps its caption, help, size and place from one start to the next"
