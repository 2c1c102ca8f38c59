#!/usr/bin/env bash
# The command line of the real program under a real window manager (fluxbox
# on a virtual X server of the test's own): --help and a bad option start
# nothing; --hide starts the program hidden in the tray; later starts hand
# --show, --category, --hide, --toggle and --search to it and end, and the
# program that took them is still the one running and did what they asked,
# as the window manager and the window's caption show.
set -euo pipefail

# The second argument is the one-instance guard's helper, which sends a line
# of its own to the running program.
helper="$2"
# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

# --- Options that start nothing -------------------------------------------------

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$tarvo" --help >"$work/help.out" 2>"$work/help.err" || status=$?
[ "$status" -eq 0 ] || fail "--help ended with $status: $(cat "$work/help.err")"
grep -q -- '--toggle' "$work/help.out" || fail "--help printed no usage: $(cat "$work/help.out")"
[ ! -s "$work/help.err" ] || fail "--help wrote to standard error: $(cat "$work/help.err")"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$tarvo" --bogus >"$work/bad.out" 2>"$work/bad.err" || status=$?
[ "$status" -eq 2 ] || fail "a bad option ended with $status, not 2"
grep -q -- "--bogus" "$work/bad.err" && grep -q -- '--toggle' "$work/bad.err" ||
    fail "a bad option did not print the usage to standard error: $(cat "$work/bad.err")"
[ ! -s "$work/bad.out" ] || fail "a bad option wrote to standard output"

# --- A program started hidden, then told what to do --------------------------------

dir="$work/cli"
profile="$dir/config/Norvane Software/Tarvo/9.0"
mkdir -p "$dir/program" "$profile" "$dir/runtime"
chmod 700 "$dir/runtime"
printf '[Settings]\nTarvoFirstUse=0\n' >"$profile/Tarvo.ini"
{
    printf 'TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nSETTINGS\r\n'
    printf '%s\r\n' "AutoHide 0" "SpecialWindowLayout 0" "FrameX 200" "FrameY 150" "FrameW 400" \
        "WindowWidthToScreen 0" "LockWindowPosition 0"
    printf 'BUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n'
    printf 'CATEGORY My Games\r\nBUTTON 2 /bin/sh\r\nNAME Other\r\nend\r\n'
} >"$dir/program/Buttons.cfg"

# A later start with these options, in the program folder and profile
# above, for at most $limit seconds.
tarvo_with() {
    (
        cd "$dir/program"
        exec timeout "$limit" env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE HOME="$home" \
            XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" \
            QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$tarvo" "$@"
    )
}
log="$dir/tarvo.log"
(
    cd "$dir/program"
    exec env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE HOME="$home" XDG_CONFIG_HOME="$dir/config" \
        XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$tarvo" --hide
) >>"$log" 2>&1 &
tarvo_pid=$!
main=""
pids+=("$tarvo_pid")

# Hidden: its icon in the tray, and no window of it shown.
tray_shown() { kill -0 "$tarvo_pid" 2>/dev/null || fail "the program started with --hide ended"; find_tray; }
wait_until "the program started with --hide shows no tray icon" tray_shown
listening() { ls "$dir/runtime"/*.socket >/dev/null 2>&1; }
wait_until "the program does not listen for later starts" listening
main_window() {
    main=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" --name '^ ?TARVO ' \
        2>/dev/null | head -n 1)
    seen="window '${main:-none}'"
    [ -n "$main" ]
}
no_main_window() { ! main_window; }
stays "the program started with --hide showed its window" no_main_window

# A later start hands its option over and ends at once, with 0.
later() {
    local status=0
    limit=20 tarvo_with "$@" >"$dir/later.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "'tarvo $*' ended with $status: $(cat "$dir/later.log")"
    kill -0 "$tarvo_pid" 2>/dev/null || fail "the running program ended after 'tarvo $*'"
}
caption_has() {
    local name
    name=$(xprop -id "$main" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
    seen="caption '$name'"
    [[ "$name" == *"Buttons: $1"* ]]
}

later --show
wait_until "--show did not show the window" main_window
wait_until "--show did not show the start-up category" caption_has Main
window_is "$main" 200 150 - - || fail "--show put the window elsewhere than stored ($seen)"

# By name, in any case.
later --category "my games"
wait_until "--category did not show the category" caption_has "My Games"

later --hide
wait_until "--hide did not hide the window" is_unmapped "$main"
later --toggle
wait_until "--toggle did not show the hidden window" window_is "$main" 200 150 - -
later --toggle
wait_until "--toggle did not hide the shown window" is_unmapped "$main"

# --search brings the window.
later --search sh
wait_until "--search did not show the window" window_is "$main" 200 150 - -

# The hand-over itself opens no display: a later start without one still
# hides and shows the window.
no_display() {
    local status=0
    (
        cd "$dir/program"
        exec timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE HOME="$home" \
            XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" "$tarvo" "$@"
    ) >"$dir/later.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "'tarvo $*' without a display ended with $status: $(cat "$dir/later.log")"
}
no_display --toggle
wait_until "--toggle without a display did not hide the window" is_unmapped "$main"
no_display --toggle
wait_until "--toggle without a display did not show the window" window_is "$main" 200 150 - -

# An unknown category is told by the running program, in a box of its own.
later --category Nowhere
find_box() {
    box=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" --name '^Unknown Category$' \
        2>/dev/null | head -n 1)
    [ -n "$box" ]
}
wait_until "an unknown category was not told" find_box
caption_has "My Games" || fail "an unknown category changed the category shown ($seen)"
activate "$box"
xdotool key Return
box_closed() { ! find_box; }
wait_until "the box did not close" box_closed

# Lines of another version, or damaged, are refused and change nothing.
socket=$(ls "$dir/runtime"/*.socket)
key=$(basename "$socket" .socket)
for line in "TARVO/2 HIDE" "TARVO/1 HIDE now" "TARVO/1 CATEGORY Main%" "TARVO/1 QUIT" "hide"; do
    said=$("$helper" "$key" "$dir/runtime" --send "$line" 2>/dev/null) || true
    [ "$said" = refused ] || fail "the line '$line' was not refused: '$said'"
done
stays "a refused line changed the window" window_is "$main" 200 150 - -
caption_has "My Games" || fail "a refused line changed the category shown ($seen)"
said=$("$helper" "$key" "$dir/runtime" --send "TARVO/1 CATEGORY Main") || true
[ "$said" = taken ] || fail "the helper's well-formed line was not taken: '$said'"
wait_until "the helper's line did not show its category" caption_has Main

kill -0 "$tarvo_pid" || fail "the program is gone"

# --- With none running, --toggle starts the program hidden in the tray ---------------

kill -TERM "$tarvo_pid"
wait "$tarvo_pid" 2>/dev/null || true
(
    cd "$dir/program"
    exec env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE HOME="$home" XDG_CONFIG_HOME="$dir/config" \
        XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$tarvo" --toggle
) >>"$log" 2>&1 &
tarvo_pid=$!
main=""
pids+=("$tarvo_pid")
wait_until "the program started with --toggle shows no tray icon" tray_shown
wait_until "the program started with --toggle does not listen for later starts" listening
stays "the program started with --toggle showed its window" no_main_window
later --toggle
wait_until "--toggle did not show the window of the program it started hidden" main_window
wait_until "the window shown from the hidden start lacks its category" caption_has Main
window_is "$main" 200 150 - - || fail "the window shown from the hidden start is elsewhere ($seen)"
echo "the command line's requests reached the running program"
