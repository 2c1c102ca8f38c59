#!/usr/bin/env bash
# The main window on the second of two monitors, under a real window manager
# (fluxbox on a virtual X server of the test's own, made two monitors side by
# side with xrandr --setmonitor): docked at the right edge of the monitor its
# place is on, at the other monitor's edge while its own is unplugged and
# back when it is plugged in again; a free window brought onto the other
# monitor when its own is unplugged.
set -euo pipefail

screen_w=2560
screen_h=1024
# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

if ! command -v xrandr >/dev/null 2>&1; then
    echo "SKIP: xrandr is missing (tools/install-deps installs it)"
    exit 77
fi
# The server's one output becomes the left monitor; the right one has none.
xrandr --setmonitor left 1280/338x1024/270+0+0 screen >/dev/null
xrandr --setmonitor right 1280/338x1024/270+1280+0 none >/dev/null
monitors() {
    seen=$(xrandr --listmonitors 2>/dev/null | head -n 1)
    [ "$seen" = "Monitors: 2" ]
}
wait_until "the X server did not take two monitors" monitors
# The work area is the toolbar's, across both.
work_area

common=(AutoHide\ 0 TopMost\ 0 MenuVisible\ 1 CenterWindowHorizontally\ 0
    CenterWindowVertically\ 0 LockWindowPosition\ 0 LayoutRowType\ 1 LayoutColType\ 3
    ButtonWidth\ 54 ButtonHeight\ 64 ButtonSpacing\ 1)

# --- Docked at the right of the second monitor ---------------------------------

start_tarvo "${common[@]}" "SpecialWindowLayout 4" "FrameX 2000" "FrameY 100"
# Its outer right edge on the second monitor's, 2560; not on the first's, 1280.
on_right_edge() {
    window_is "$main" - - - - && [ $((ox + fl + w + fr)) -eq 2560 ]
}
wait_until "the window docked at the right is not at the second monitor's right edge" on_right_edge
stays "the window docked at the right left the second monitor's edge" on_right_edge
# Unplugged, the second monitor takes the window to the first one's right
# edge; plugged in again, narrower, it gets the window back, at its new edge.
right_edge_at() {
    window_is "$main" - - - - && [ $((ox + fl + w + fr)) -eq "$1" ]
}
xrandr --delmonitor right >/dev/null
wait_until "the docked window did not come to the first monitor's edge" right_edge_at 1280
stays "the docked window left the first monitor's edge" right_edge_at 1280
xrandr --setmonitor right 1000/264x1024/270+1280+0 none >/dev/null
wait_until "the docked window did not go back to its monitor's new edge" right_edge_at 2280
stays "the docked window left its monitor's new edge" right_edge_at 2280
stop_tarvo

# --- A free window's monitor unplugged -----------------------------------------

xrandr --delmonitor right --setmonitor right 1280/338x1024/270+1280+0 none >/dev/null
start_tarvo "${common[@]}" "SpecialWindowLayout 0" "FrameX 1600" "FrameY 200" "FrameW 400"
wait_until "the window did not open on the second monitor at its place" \
    window_is "$main" 1600 200 400 -
xrandr --delmonitor right >/dev/null
# Wholly on the first monitor now, at the same height.
on_first() {
    window_is "$main" - 200 400 - && [ "$ox" -ge 0 ] && [ $((ox + fl + w + fr)) -le 1280 ]
}
wait_until "the window did not come onto the first monitor when the second went" on_first
stays "the window left the first monitor" on_first
stop_tarvo

echo "the main window docks on the monitor it is on and comes back from one unplugged"
