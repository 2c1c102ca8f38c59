# Shared by the window-manager tests, sourced with the program's path in $1:
# a virtual X server of the test's own with fluxbox on it, ways to read and
# drive windows, and the program started in a program folder and profile of
# its own. screen_w and screen_h may be set before.
#
# Places are the window's outer corner, with the window manager's frame, as
# the program stores them; sizes are the window's own, without that frame;
# both in the screen's pixels.

tarvo="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
screen_w=${screen_w:-1280}
screen_h=${screen_h:-1024}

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
    if [ -n "${WM_TEST_DEBUG:-}" ]; then
        for win in $(xdotool search --all --onlyvisible --pid "${tarvo_pid:-0}" --name . 2>/dev/null); do
            echo "window $win: $(xdotool getwindowname "$win") $(xwininfo -id "$win" | grep -E 'Map State')"
        done
        echo "active: $(xdotool getactivewindow getwindowname 2>&1)"
    fi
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

# Polls a command (up to about 10 s, or `polls` times 50 ms) until it succeeds.
wait_until() {
    local what="$1"
    shift
    local i
    for ((i = 0; i < ${polls:-200}; i++)); do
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
# The window manager starts only once the server answers.
server_answers() { xprop -root >/dev/null 2>&1; }
wait_until "the X server on $DISPLAY does not answer: $(cat "$work/xvfb.log")" server_answers

# No session bus, as on a bare X server, but an address for one where none
# listens: with no address at all the libraries that look for a bus (Qt's
# tray, the audio library) try to launch one, forking from a program whose
# other threads are at work, and under the sanitizers such a child can hang
# for ever on a lock one of those threads held.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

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
# Besides the mouse on the caption bar: Super+F8 closes the focused window
# as its close button does, and Super+F9, F10 and F11 ask the window manager
# what it shows in the caption bars (see wm_shows).
wm_probes=("F9 loading .*Loading.*" "F10 buttons .*Buttons: Main.*" "F11 other .*Other: Main.*")
{
    printf '%s\n' 'OnTitlebar Mouse1 :MacroCmd {Raise} {Focus} {ActivateTab}' \
        'OnTitlebar Move1 :StartMoving' 'Mod4 F8 :Close'
    for probe in "${wm_probes[@]}"; do
        read -r key name pattern <<<"$probe"
        printf 'Mod4 %s :If {Some Matches (Title=%s)} {Exec echo yes >%s} {Exec echo no >%s}\n' \
            "$key" "$pattern" "$work/wm-$name" "$work/wm-$name"
    done
} >"$fb/keys"
touch "$fb/apps" "$fb/menu" "$fb/overlay" "$fb/slitlist" "$fb/groups"
HOME="$home" fluxbox >"$work/fluxbox.log" 2>&1 &
fluxbox_pid=$!
pids+=("$fluxbox_pid")

# The toolbar, with the tray in it, is up once it has taken its room from the
# work area.
work_area() {
    kill -0 "$fluxbox_pid" 2>/dev/null ||
        fail "fluxbox ended: $(tail -n 5 "$work/fluxbox.log"); the X server on $DISPLAY: $(tail -n 5 "$work/xvfb.log")"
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
# Rolled up: a strip of the program's own, without the window manager's
# frame, as high as that frame's caption bar (`caption`, read from the
# window before) at least and lower than the window (`full_h`).
is_strip() {
    is_unframed "$1" && [ "$h" -ge "$caption" ] && [ "$h" -lt "$full_h" ]
}
# rolled_up_at WINDOW OX OY W: the strip at that place and of that width.
rolled_up_at() { window_is "$1" "$2" "$3" "$4" - && is_strip "$1"; }
strip_on_bottom_edge() { on_bottom_edge "$@" && is_strip "$1"; }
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

# Asked again until it holds: a window the window manager is still taking
# on misses the request.
activate() {
    activated() {
        xdotool windowactivate "$1" 2>/dev/null || true
        sleep 0.05
        is_active "$1"
    }
    wait_until "window $1 did not get the focus" activated "$1"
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

# Starts the program on a configuration (Buttons) with these settings lines,
# in a program folder (`dir`) and profile of its own; sets `main` to its
# window.
run=0
start_tarvo() {
    run=$((run + 1))
    dir="$work/run$run"
    local profile="$dir/config/Norvane Software/Tarvo/9.0"
    mkdir -p "$dir/program" "$profile" "$dir/runtime"
    chmod 700 "$dir/runtime"
    # A user who has started the program before, unless first_use is set.
    if [ -n "${first_use:-}" ]; then
        printf '[Settings]\n' >"$profile/Tarvo.ini"
    else
        printf '[Settings]\nTarvoFirstUse=0\n' >"$profile/Tarvo.ini"
    fi
    write_configuration Buttons "$@"
    launch_tarvo
}

# Writes the configuration NAME of the current program folder with these
# settings lines and buttons in the slots listed in `slots` (1 by default),
# each opening `target` (/bin/sh by default).
write_configuration() {
    local name="$1"
    shift
    {
        printf 'TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nSETTINGS\r\n'
        local line slot
        for line in "$@"; do
            printf '%s\r\n' "$line"
        done
        printf 'BUTTONS\r\nCATEGORY Main\r\n'
        for slot in ${slots:-1}; do
            printf 'BUTTON %s %s\r\nNAME Shell\r\nend\r\n' "$slot" "${target:-/bin/sh}"
        done
    } >"$dir/program/$name.cfg"
}

# Starts the program in the current program folder and profile, with the
# environment in `tarvo_env` besides; sets `main` to its window.
launch_tarvo() {
    log="$dir/tarvo.log"
    (
        cd "$dir/program"
        exec env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE HOME="$home" \
            XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" \
            QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ${tarvo_env[@]+"${tarvo_env[@]}"} "$tarvo"
    ) >>"$log" 2>&1 &
    tarvo_pid=$!
    pids+=("$tarvo_pid")
    find_main() {
        kill -0 "$tarvo_pid" 2>/dev/null || fail "the program ended at its start"
        # The main window's caption begins with TARVO; its boxes' may hold it.
        main=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" --name '^ ?TARVO ' \
            2>/dev/null | head -n 1)
        [ -n "$main" ]
    }
    wait_until "the program's window did not appear" find_main
}

# Nothing is to be saved here.
stop_tarvo() {
    kill -KILL "$tarvo_pid" 2>/dev/null || true
    wait "$tarvo_pid" 2>/dev/null || true
}

# Setup > Exit, as the user ends the program: it saves what changed.
exit_tarvo() {
    setup_open() {
        local candidate
        activate "$main"
        xdotool key alt+s
        sleep 0.2
        # The menu is a window of the program's own on the work area.
        for candidate in $(xdotool search --all --onlyvisible --pid "$tarvo_pid" \
            --classname '^tarvo$' 2>/dev/null); do
            [ "$candidate" != "$main" ] && read_window "$candidate" && [ "$cy" -lt "$area_bottom" ] &&
                return 0
        done
        seen="no Setup menu"
        xdotool key Escape
        return 1
    }
    wait_until "Setup did not open its menu" setup_open
    xdotool key x
    ended() {
        seen="still running"
        ! kill -0 "$tarvo_pid" 2>/dev/null
    }
    # Exit saves the configuration, and the save waits for the disk: on a
    # machine busy writing, under the sanitizers, that has taken over 10 s.
    polls=600 wait_until "Exit did not end the program" ended
    wait "$tarvo_pid" || fail "the program ended with code $? after Exit"
}

# The program's tray icon, in the toolbar: sets `tray` to its window.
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

# Whether the window manager shows a caption of the kind NAME of wm_probes
# in any caption bar, as it knows the captions itself.
wm_shows() {
    local name="$1" key probe
    for probe in "${wm_probes[@]}"; do
        [ "$(cut -d ' ' -f 2 <<<"$probe")" = "$name" ] && key=$(cut -d ' ' -f 1 <<<"$probe")
    done
    rm -f "$work/wm-$name"
    xdotool key "super+$key"
    answered() {
        seen="no answer from the window manager"
        [ -s "$work/wm-$name" ]
    }
    wait_until "the window manager did not say what it shows" answered
    [ "$(cat "$work/wm-$name")" = yes ]
}
