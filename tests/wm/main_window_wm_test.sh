#!/usr/bin/env bash
# The main window of the real program under a real window manager: fluxbox on
# a virtual X server of the test's own, driven with xdotool. Rolling up on
# losing the focus and restoring on activation, a locked place, the top and
# bottom docks, the help window and the tray icon.
#
# Places are the window's outer corner, with the window manager's frame, as
# the program stores them; sizes are the window's own, without that frame.
set -euo pipefail

tarvo="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
screen_w=1280
screen_h=1024
strip=2 # how high a rolled-up window is, without the window manager's frame

for tool in Xvfb fluxbox xdotool xwininfo xprop xev; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is missing (tools/install-deps installs it)"
        exit 77
    fi
done

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -n "${log:-}" ] && [ -s "$log" ]; then
        echo "--- program output:"
        cat "$log"
    fi
    if [ -n "${WM_TEST_KEEP:-}" ]; then
        # For a look at the scene: everything stays up until this shell ends.
        echo "DISPLAY=$DISPLAY, main window $main, program $tarvo_pid; waiting"
        sleep 3600
    fi
    exit 1
}

# Polls a command (up to about 10 s) until it succeeds.
wait_until() {
    local what="$1"
    shift
    local i
    for ((i = 0; i < 200; i++)); do
        if "$@"; then
            return 0
        fi
        sleep 0.05
    done
    fail "$what (last seen: ${seen:-nothing})"
}

# --- The X server and the window manager ------------------------------------

exec {displayfd}>"$work/display"
Xvfb -displayfd "$displayfd" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec {displayfd}>&-
display_known() { [ -s "$work/display" ]; }
wait_until "the X server did not start: $(cat "$work/xvfb.log")" display_known
export DISPLAY=":$(head -n 1 "$work/display")"

# A private configuration, so the test's window manager is always the same
# and nothing of the user's is read or written.
home="$work/home"
mkdir -p "$home/.fluxbox"
fb="$home/.fluxbox"
cat >"$fb/init" <<EOF
session.configVersion: 13
session.keyFile: $fb/keys
session.appsFile: $fb/apps
session.menuFile: $fb/menu
session.styleOverlay: $fb/overlay
session.slitlistFile: $fb/slitlist
session.groupFile: $fb/groups
session.screen0.workspaces: 1
session.screen0.toolbar.visible: true
session.screen0.toolbar.tools: iconbar, systemtray, clock
session.screen0.toolbar.placement: BottomCenter
session.screen0.toolbar.autoHide: false
session.screen0.toolbar.widthPercent: 100
session.screen0.focusModel: ClickFocus
session.screen0.focusNewWindows: true
session.screen0.opaqueMove: true
session.screen0.edgeSnapThreshold: 0
EOF
cat >"$fb/keys" <<'EOF'
OnTitlebar Mouse1 :MacroCmd {Raise} {Focus} {ActivateTab}
OnTitlebar Move1 :StartMoving
EOF
touch "$fb/apps" "$fb/menu" "$fb/overlay" "$fb/slitlist" "$fb/groups"
HOME="$home" fluxbox >"$work/fluxbox.log" 2>&1 &
fluxbox_pid=$!
pids+=("$fluxbox_pid")

# The toolbar, with the tray in it, is up once it has taken its room from the
# work area.
work_area() {
    kill -0 "$fluxbox_pid" 2>/dev/null || fail "fluxbox ended: $(tail -n 5 "$work/fluxbox.log")"
    local area
    area=$(xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
    read -r area_x area_y area_w area_h _ <<<"$area"
    seen="work area '$area'"
    [ -n "${area_h:-}" ] && [ "$area_h" -lt "$screen_h" ]
}
wait_until "fluxbox did not start with its toolbar: $(tail -n 5 "$work/fluxbox.log")" work_area
area_bottom=$((area_y + area_h))

# A window of another program, to take the focus.
xev -name focus-taker -geometry 300x200+800+400 >/dev/null 2>&1 &
pids+=($!)
find_other() {
    other=$(xdotool search --onlyvisible --name '^focus-taker$' 2>/dev/null | head -n 1)
    [ -n "$other" ]
}
wait_until "the other window did not appear" find_other

# --- Geometry ------------------------------------------------------------------

# Reads a window: its outer corner (ox, oy), its own size (w, h), the frame
# the window manager draws (fl, fr, ft, fb) and whether it is mapped.
read_window() {
    local info extents
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    cx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    cy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    mapped=$(sed -n 's/.*Map State: *//p' <<<"$info")
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
    fl=0 fr=0 ft=0 fb=0
    if [ -n "$extents" ]; then
        read -r fl fr ft fb <<<"$extents"
    fi
    ox=$((cx - fl))
    oy=$((cy - ft))
    seen="at $ox,$oy size ${w}x$h frame l$fl r$fr t$ft b$fb $mapped"
}

# window_is WINDOW OX OY W H: each may be '-' for any value.
window_is() {
    read_window "$1" || return 1
    [ "$mapped" = IsViewable ] || return 1
    [ "$2" = - ] || [ "$ox" -eq "$2" ] || return 1
    [ "$3" = - ] || [ "$oy" -eq "$3" ] || return 1
    [ "$4" = - ] || [ "$w" -eq "$4" ] || return 1
    [ "$5" = - ] || [ "$h" -eq "$5" ] || return 1
}
# Framed by the window manager, with a caption bar, or not framed at all.
is_framed() { window_is "$1" - - - - && [ "$ft" -gt 0 ]; }
is_unframed() { window_is "$1" - - - - && [ "$ft" -eq 0 ] && [ "$fb" -eq 0 ]; }
# The outer bottom edge on the work area's bottom edge.
on_bottom_edge() { window_is "$1" "$2" - "$3" - && [ $((oy + ft + h + fb)) -eq "$area_bottom" ]; }
strip_on_bottom_edge() { on_bottom_edge "$@" && [ "$h" -eq "$strip" ] && [ "$ft" -eq 0 ]; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
is_unmapped() { read_window "$1" && [ "$mapped" != IsViewable ]; }

# The window stays as it is for a while (for what must not happen).
stays() {
    local what="$1"
    shift
    local i
    for ((i = 0; i < 10; i++)); do
        "$@" || fail "$what ($seen)"
        sleep 0.05
    done
}

activate() {
    xdotool windowactivate "$1" 2>/dev/null || true
    wait_until "window $1 did not get the focus" is_active "$1"
}

# A drag with the mouse on the caption bar, in steps as a hand makes it. The
# window manager starts moving the window at the first step and counts from
# there.
drag_caption() {
    local win="$1" dx="$2" dy="$3" i
    read_window "$win"
    local x=$((ox + w / 2)) y=$((oy + ft / 2))
    xdotool mousemove "$x" "$y" mousedown 1
    x=$((x + 1))
    xdotool mousemove "$x" "$y"
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove "$((x + dx * i / 10))" "$((y + dy * i / 10))"
        sleep 0.02
    done
    xdotool mouseup 1
}

# --- The program ---------------------------------------------------------------

# Starts the program on a configuration with these settings lines, in a
# program folder and profile of its own; sets `main` to its window.
run=0
start_tarvo() {
    run=$((run + 1))
    local dir="$work/run$run"
    local profile="$dir/config/Norvane Software/Tarvo/9.0"
    mkdir -p "$dir/program" "$profile" "$dir/runtime"
    chmod 700 "$dir/runtime"
    printf '[Settings]\nTarvoFirstUse=0\n' >"$profile/Tarvo.ini"
    {
        printf 'TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nSETTINGS\r\n'
        local line
        for line in "$@"; do
            printf '%s\r\n' "$line"
        done
        printf 'BUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n'
    } >"$dir/program/Buttons.cfg"
    log="$dir/tarvo.log"
    (
        cd "$dir/program"
        exec env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE HOME="$home" \
            XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" \
            QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$tarvo"
    ) >"$log" 2>&1 &
    tarvo_pid=$!
    pids+=("$tarvo_pid")
    find_main() {
        kill -0 "$tarvo_pid" 2>/dev/null || fail "the program ended at its start"
        main=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" --name 'TARVO' 2>/dev/null |
            head -n 1)
        [ -n "$main" ]
    }
    wait_until "the program's window did not appear" find_main
}

# Nothing is to be saved here.
stop_tarvo() {
    kill -KILL "$tarvo_pid" 2>/dev/null || true
    wait "$tarvo_pid" 2>/dev/null || true
}

common=(AutoHide\ 1 InvisibleOnAutoHide\ 0 TopMost\ 0 MenuVisible\ 1 CenterWindowHorizontally\ 0
    CenterWindowVertically\ 0 LayoutRowType\ 1 LayoutColType\ 3)

# --- A free window with its caption bar on roll-up -----------------------------

start_tarvo "${common[@]}" "SpecialWindowLayout 0" "FrameX 100" "FrameY 150" "FrameW 400" \
    "LockWindowPosition 0" "AutoHideShowCaptionBar 1"
# The first placement counts the window manager's frame and keeps the stored size.
wait_until "the window did not open at its stored place and width" window_is "$main" 100 150 400 -
wait_until "the window has no caption bar" is_framed "$main"
activate "$main"
read_window "$main"
full_h=$h
[ "$full_h" -gt "$strip" ] || fail "the window opened rolled up ($seen)"

# a. Losing the focus rolls it up to a strip at its place, under its caption bar.
activate "$other"
wait_until "losing the focus did not roll the window up in place" window_is "$main" 100 150 400 "$strip"
is_framed "$main" || fail "the rolled-up window lost its caption bar ($seen)"

# b. Activation restores the remembered size at the same place.
activate "$main"
wait_until "activation did not restore the window" window_is "$main" 100 150 400 "$full_h"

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
find_tray() {
    local candidate
    tray=""
    for candidate in $(xdotool search --all --pid "$tarvo_pid" --classname '^tarvo$' 2>/dev/null); do
        [ "$candidate" = "$main" ] && continue
        read_window "$candidate" || continue
        # The icon sits in the toolbar, below the work area.
        if [ "$mapped" = IsViewable ] && [ "$cy" -ge "$area_bottom" ]; then
            tray=$candidate
            return 0
        fi
    done
    seen="no icon of the program's in the toolbar"
    return 1
}
wait_until "the tray icon did not appear in the toolbar" find_tray
# With its icon in the tray the window asks for no taskbar button.
xprop -id "$main" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY ||
    fail "the window with a tray icon is not a tool window ($(xprop -id "$main" _NET_WM_WINDOW_TYPE))"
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
activate "$main"
xdotool key --window "$main" alt+s
sleep 0.2
xdotool key x
ended() {
    seen="still running"
    ! kill -0 "$tarvo_pid" 2>/dev/null
}
wait_until "Exit did not end the program" ended
wait "$tarvo_pid" || fail "the program ended with code $? after Exit"

# --- A locked window without its caption bar on roll-up ------------------------

start_tarvo "${common[@]}" "SpecialWindowLayout 0" "FrameX 300" "FrameY 200" "FrameW 400" \
    "LockWindowPosition 1" "AutoHideShowCaptionBar 0"
wait_until "the locked window did not open at its place" window_is "$main" 300 200 400 -
wait_until "the window has no caption bar" is_framed "$main"
activate "$main"
read_window "$main"
full_h=$h

# a. Without its caption bar the strip is the window alone, at the window's place.
activate "$other"
wait_until "losing the focus did not roll the window up to a bare strip" \
    window_is "$main" 300 200 400 "$strip"
wait_until "the strip kept the caption bar" is_unframed "$main"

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
activate "$other"
wait_until "the docked window did not roll up in place" window_is "$main" 200 0 600 "$strip"
activate "$main"
wait_until "the restored window is not on the top edge" window_is "$main" 200 0 600 "$full_h"

# d. Dragged sideways (and a little down), it keeps to the top edge.
drag_caption "$main" 120 80
wait_until "the dragged docked window did not keep to the top edge at its new place" \
    window_is "$main" 320 0 600 "$full_h"
stop_tarvo

echo "the main window keeps its places under the window manager"
