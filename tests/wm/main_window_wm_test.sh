#!/usr/bin/env bash
# The main window of the real program under a real window manager: fluxbox on
# a virtual X server of the test's own, driven with xdotool. Rolling up on
# losing the focus to a strip that can be seen and pointed at, restoring on
# activation, pointing and clicking (and no launch by the click), a locked place, the top and
# bottom docks, the help window and the tray icon.
set -euo pipefail

# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

common=(AutoHide\ 1 InvisibleOnAutoHide\ 0 TopMost\ 0 MenuVisible\ 1 CenterWindowHorizontally\ 0
    CenterWindowVertically\ 0 LayoutRowType\ 1 LayoutColType\ 3)

# --- A free window with its caption bar on roll-up -----------------------------

# The button opens a script that leaves a mark: whether a click launched it.
marker="$work/launched"
printf '#!/bin/sh\necho launched >"%s"\n' "$marker" >"$work/mark.sh"
chmod +x "$work/mark.sh"
launched() { [ -e "$marker" ]; }
target="$work/mark.sh" start_tarvo "${common[@]}" "SpecialWindowLayout 0" "FrameX 100" "FrameY 150" \
    "FrameW 400" "LockWindowPosition 0" "AutoHideShowCaptionBar 1"
# The first placement counts the window manager's frame and keeps the stored size.
wait_until "the window did not open at its stored place and width" window_is "$main" 100 150 400 -
wait_until "the window has no caption bar" is_framed "$main"
activate "$main"
read_window "$main"
full_h=$h
caption=$ft

# a. Losing the focus rolls it up to a strip at its place, as high as its
# caption bar was (the strip shows the caption itself).
xdotool mousemove 950 500
activate "$other"
wait_until "losing the focus did not roll the window up to a strip in place" \
    rolled_up_at "$main" 100 150 400

# b. Activation restores the remembered size at the same place.
activate "$main"
wait_until "activation did not restore the window" window_is "$main" 100 150 400 "$full_h"

# c. So does pointing at the strip, which gives the window the focus.
activate "$other"
wait_until "the window did not roll up again" rolled_up_at "$main" 100 150 400
strip_x=$((100 + 20))
strip_y=$((150 + caption / 2))
xdotool mousemove "$strip_x" "$strip_y"
wait_until "pointing at the strip did not restore the window" window_is "$main" 100 150 400 "$full_h"
wait_until "the window restored by pointing has no caption bar" is_framed "$main"
wait_until "the window restored by pointing did not get the focus" is_active "$main"

# d. A strip that comes under a resting pointer waits for it to move or
# click; a click restores the window and reaches no button.
activate "$other"
wait_until "the window did not roll up under the pointer" rolled_up_at "$main" 100 150 400
stays "a strip that came under the pointer restored the window" rolled_up_at "$main" 100 150 400
xdotool click 1
wait_until "a click on the strip did not restore the window" window_is "$main" 100 150 400 "$full_h"
sleep 1
launched && fail "a click on the strip launched the button beneath it"
# The button is where the click went: restored, the same click launches it.
read_window "$main"
xdotool mousemove "$((cx + 20))" "$((cy + h - 22))" click 1
wait_until "a click on the button did not launch it" launched

# e. Opening the help leaves the window as it is.
xdotool key F1
find_help() {
    help=$(xdotool search --onlyvisible --name '^TARVO Help$' 2>/dev/null | head -n 1)
    [ -n "$help" ]
}
wait_until "F1 did not open the help" find_help
wait_until "the help window did not get the focus" is_active "$help"
stays "opening the help rolled the window up" window_is "$main" 100 150 400 "$full_h"
xdotool windowclose "$help" 2>/dev/null || xdotool key --window "$help" Escape

# f. The tray icon's left click hides the window, and the next one shows it again.
activate "$main"
wait_until "the window was not restored" window_is "$main" 100 150 400 "$full_h"
wait_until "the tray icon did not appear in the toolbar" find_tray
# With its icon in the tray the window asks for no taskbar button: a tool
# window, kept out of the window manager's task bar.
xprop -id "$main" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY ||
    fail "the window with a tray icon is not a tool window ($(xprop -id "$main" _NET_WM_WINDOW_TYPE))"
skips_taskbar() {
    seen=$(xprop -id "$main" _NET_WM_STATE 2>/dev/null)
    grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$seen"
}
wait_until "the window with a tray icon is in the task bar" skips_taskbar
read_window "$tray"
# The two clicks fall on points of the icon too far apart to make a double
# click, which does nothing.
tray_y=$((cy + h / 2))
tray_left=$((cx + 2))
tray_right=$((cx + w - 3))
xdotool mousemove "$tray_left" "$tray_y" click 1
wait_until "the tray icon's click did not hide the window" is_unmapped "$main"
xdotool mousemove "$tray_right" "$tray_y" click 1
wait_until "the tray icon's second click did not show the window in its place" \
    window_is "$main" 100 150 400 "$full_h"
wait_until "the window shown from the tray did not get the focus" is_active "$main"
wait_until "the window shown from the tray is in the task bar again" skips_taskbar
# The tray icon's menu takes the focus while it is open; the window stays unrolled.
xdotool mousemove "$tray_left" "$tray_y" click 3
find_tray_menu() {
    tray_menu=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" --classname '^tarvo$' 2>/dev/null |
        while read -r candidate; do
            [ "$candidate" = "$main" ] || [ "$candidate" = "$tray" ] || echo "$candidate"
        done | head -n 1)
    seen="no menu window"
    [ -n "$tray_menu" ]
}
wait_until "the tray icon's right click opened no menu" find_tray_menu
stays "the open tray menu rolled the window up" window_is "$main" 100 150 400 "$full_h"
xdotool key Escape
# Setup > Exit ends the program, tool window and all.
exit_tarvo

# --- A locked window without its caption bar on roll-up ------------------------

start_tarvo "${common[@]}" "SpecialWindowLayout 0" "FrameX 300" "FrameY 200" "FrameW 400" \
    "LockWindowPosition 1" "AutoHideShowCaptionBar 0"
wait_until "the locked window did not open at its place" window_is "$main" 300 200 400 -
wait_until "the window has no caption bar" is_framed "$main"
activate "$main"
read_window "$main"
full_h=$h
caption=$ft

# a. Without its caption bar the strip is the window alone, at the window's place.
xdotool mousemove 950 500
activate "$other"
wait_until "losing the focus did not roll the window up to a bare strip" \
    rolled_up_at "$main" 300 200 400

# b. A click on the strip restores the window with its caption bar.
xdotool mousemove 500 201 click 1
wait_until "a click on the strip did not restore the window" window_is "$main" 300 200 400 "$full_h"
wait_until "the restored window has no caption bar" is_framed "$main"

# c. A locked window dragged by its caption bar goes back to its place.
drag_caption "$main" 150 100
wait_until "the dragged locked window did not go back" window_is "$main" 300 200 400 "$full_h"
xdotool windowmove "$main" 600 500
wait_until "the moved locked window did not go back" window_is "$main" 300 200 400 "$full_h"
stop_tarvo

# --- Docked at the bottom edge -------------------------------------------------

start_tarvo "${common[@]}" "SpecialWindowLayout 3" "FrameX 50" "FrameW 500" \
    "WindowWidthToScreen 0" "LockWindowPosition 0" "AutoHideShowCaptionBar 0"
wait_until "the docked window is not on the bottom edge" on_bottom_edge "$main" 50 500
activate "$main"
read_window "$main"
full_h=$h
caption=$ft
xdotool mousemove 950 500
activate "$other"
wait_until "the docked window did not roll up to a bare strip against the bottom edge" \
    strip_on_bottom_edge "$main" 50 500
activate "$main"
wait_until "the docked window did not come back on the bottom edge" on_bottom_edge "$main" 50 500
[ "$h" -eq "$full_h" ] || fail "the docked window came back at another height ($seen)"
wait_until "the restored docked window has no caption bar" is_framed "$main"
stop_tarvo

# --- Docked at the top edge ----------------------------------------------------

start_tarvo "${common[@]}" "SpecialWindowLayout 1" "FrameX 200" "FrameW 600" \
    "WindowWidthToScreen 0" "LockWindowPosition 0" "AutoHideShowCaptionBar 1"
# The caption bar is on the screen: the frame's top edge is the screen's.
wait_until "the docked window is not on the top edge" window_is "$main" 200 0 600 -
wait_until "the window has no caption bar" is_framed "$main"
activate "$main"
read_window "$main"
full_h=$h
caption=$ft
xdotool mousemove 950 500
activate "$other"
wait_until "the docked window did not roll up in place" rolled_up_at "$main" 200 0 600
activate "$main"
wait_until "the restored window is not on the top edge" window_is "$main" 200 0 600 "$full_h"

# d. Dragged sideways (and a little down), it keeps to the top edge.
drag_caption "$main" 120 80
wait_until "the dragged docked window did not keep to the top edge at its new place" \
    window_is "$main" 320 0 600 "$full_h"
stop_tarvo

echo "the main window keeps its places under the window manager"
