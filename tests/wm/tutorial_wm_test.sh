#!/usr/bin/env bash
# The tutorial of the real program under a real window manager (fluxbox on a
# virtual X server of the test's own): a first start's Yes opens it beside
# the main window, which does not roll up while the tutorial or another
# program has the focus; its keys walk the steps; once it is closed the
# window rolls up again; opened again from the Help menu, Exit still ends
# the program.
set -euo pipefail

# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

first_use=1 start_tarvo "AutoHide 1" "InvisibleOnAutoHide 0" "TopMost 0" "MenuVisible 1" \
    "AutoHideShowCaptionBar 1" "CenterWindowHorizontally 0" "CenterWindowVertically 0" \
    "LockWindowPosition 0" "LayoutRowType 1" "LayoutColType 3" "SpecialWindowLayout 0" \
    "FrameX 100" "FrameY 150" "FrameW 400"
wait_until "the window did not open at its stored place and width" window_is "$main" 100 150 400 -
wait_until "the window has no caption bar" is_framed "$main"
read_window "$main"
full_h=$h
caption=$ft

# The configuration has a button: the tutorial's is the only question.
answer_yes() {
    local box
    box=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" --name '^Use TARVO Tutorial\?$' \
        2>/dev/null | head -n 1)
    seen="no question open"
    [ -n "$box" ] || return 1
    xdotool windowactivate "$box" 2>/dev/null || true
    xdotool key --window "$box" y 2>/dev/null || true
    return 0
}
wait_until "the tutorial was not offered" answer_yes

# find_tutorial STEP: sets `tutorial` to its window, showing that step.
find_tutorial() {
    tutorial=$(xdotool search --all --onlyvisible --pid "$tarvo_pid" \
        --name "^ TARVO Tutorial -- Step $1 of 19\$" 2>/dev/null | head -n 1)
    seen="no tutorial window at step $1"
    [ -n "$tutorial" ]
}
wait_until "Yes did not open the tutorial" find_tutorial 1
wait_until "the tutorial did not get the focus" is_active "$tutorial"
stays "the tutorial taking the focus rolled the window up" window_is "$main" 100 150 400 "$full_h"
activate "$other"
stays "another program taking the focus rolled the window up" window_is "$main" 100 150 400 "$full_h"

# Alt+N to the last step, Alt+P back to the first.
activate "$tutorial"
for step in $(seq 2 19); do
    xdotool key alt+n
    wait_until "Next did not show step $step" find_tutorial "$step"
done
xdotool key alt+n
stays "Next went past the last step" find_tutorial 19
for step in $(seq 18 -1 1); do
    xdotool key alt+p
    wait_until "Previous did not show step $step" find_tutorial "$step"
done

# Its close button ends it; auto-hide is back.
xdotool key super+F8
gone() {
    seen="the tutorial is still shown"
    ! find_tutorial 1
}
wait_until "the close button did not close the tutorial" gone
activate "$main"
activate "$other"
wait_until "the window did not roll up once the tutorial had closed" rolled_up_at "$main" 100 150 400

# Help > Tutorial... opens it again; Exit ends the program with it open.
activate "$main"
wait_until "activation did not restore the window" window_is "$main" 100 150 400 "$full_h"
xdotool key alt+h
sleep 0.2
xdotool key t
wait_until "Help > Tutorial... did not open the tutorial" find_tutorial 1
exit_tarvo
