#!/usr/bin/env bash
# Find by typing in a window docked at the left edge, two buttons wide,
# under a real window manager (fluxbox on a virtual X server of the test's
# own): a letter opens a field far wider than the window, typing goes on
# into it and Enter launches the probe program; with auto-hide on, the
# window does not roll up while the field has the keys, and has its focus
# back once the field closes, but rolls up when another program takes the
# focus, with the field open or not.
set -euo pipefail

# The second argument is the launch probe (wm_session.sh has a "probe" of its own).
probe_program="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

probe_out="$work/probe.out"
tarvo_env=(TARVO_PROBE_OUT="$probe_out")
target="$probe_program" slots="1 2 3" start_tarvo AutoHide\ 1 AutoHideShowCaptionBar\ 1 \
    InvisibleOnAutoHide\ 0 MenuVisible\ 1 SpecialWindowLayout\ 2 LayoutColType\ 2 \
    NColsConstant\ 2 LayoutRowType\ 3 WindowHeightToScreen\ 1 ButtonWidth\ 42 \
    ButtonHeight\ 42 TextOnButtons\ 0
activate "$main"
read_window "$main"
full_h=$h
main_w=$w
[ "$main_w" -lt 150 ] || fail "the docked window is not narrow ($seen)"
docked() { window_is "$main" 0 - "$main_w" "$full_h"; }
wait_until "the window is not docked at the left edge" docked

# The field: a window of the program's own besides the main one, on the
# work area, mapped.
find_field() {
    local candidate
    field=""
    for candidate in $(xdotool search --all --onlyvisible --pid "$tarvo_pid" --classname '^tarvo$' \
        2>/dev/null); do
        [ "$candidate" = "$main" ] && continue
        read_window "$candidate" || continue
        if [ "$mapped" = IsViewable ] && [ "$cy" -lt "$area_bottom" ]; then
            field=$candidate
            field_x=$cx field_y=$cy field_w=$w field_h=$h
            return 0
        fi
    done
    seen="no field of the program's"
    return 1
}
no_field() { ! find_field; }

xdotool mousemove 600 300
xdotool key s
wait_until "a letter did not open the field" find_field
[ "$field_w" -ge 300 ] || fail "the field is $field_w px wide, beside a window $main_w px wide"
[ "$field_x" -ge 0 ] && [ $((field_x + field_w)) -le "$screen_w" ] ||
    fail "the field is off the screen at x $field_x, $field_w wide"
[ "$field_x" -lt "$main_w" ] || fail "the field is not over the window (at x $field_x)"
stays "the open field rolled the window up" docked

# Typing goes on into the field; the window stays as it is.
xdotool type --delay 50 hel
stays "typing into the field rolled the window up" docked
find_field || fail "the field closed while typing"

# Esc closes it and gives the window its focus back, unrolled.
xdotool key Escape
wait_until "Esc did not close the field" no_field
wait_until "the window did not get its focus back from the field" is_active "$main"
stays "closing the field rolled the window up" docked

# Enter launches the chosen button through the launcher.
xdotool key s
wait_until "a letter did not open the field again" find_field
xdotool type --delay 50 hel
xdotool key Return
launched() { [ -s "$probe_out" ]; }
wait_until "Enter in the field did not launch the probe" launched
wait_until "the field did not close on Enter" no_field
stays "the launch from the field rolled the window up" docked

# Auto-hide is on all the while: another program taking the focus rolls the
# window up.
activate "$other"
rolled() { read_window "$main" && { [ "$w" -lt "$main_w" ] || [ "$h" -lt "$full_h" ]; }; }
wait_until "losing the focus to another program did not roll the window up" rolled

# Another program taking the focus while the field is open closes the
# field, keeps the focus and rolls the window up.
activate "$main"
wait_until "activation did not restore the window" docked
xdotool key s
wait_until "a letter did not open the field once more" find_field
xdotool windowactivate "$other" 2>/dev/null || true
wait_until "the field did not close when another program took the focus" no_field
wait_until "the window did not roll up when another program took the focus" rolled
stays "the window took the focus back from the other program" is_active "$other"
stop_tarvo

echo "find by typing in a narrow docked window works under the window manager"
