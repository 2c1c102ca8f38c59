#!/usr/bin/env bash
# The real program on the real clock: a daily launch due at the next minute
# starts its program (the launch probe) at the turn of that minute, found by
# the program's own timer, and is counted once as a launch. Runs on a virtual
# X server of its own with fluxbox, as the other window-manager tests do.
# Takes up to 70 seconds.
set -euo pipefail

# (wm_session.sh uses the name `probe` for its own.)
probe_program="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
# The program and this script read the same local time.
export TZ=UTC

# shellcheck source=wm_session.sh
source "$(dirname "$0")/wm_session.sh"

# Not too near the end of a minute: the program is up before the next begins.
read -r second < <(date +%-S)
if [ "$second" -ge 40 ]; then
    sleep $((61 - second))
fi
read -r epoch hour minute < <(date +'%s %-H %-M')
due_epoch=$((epoch - epoch % 60 + 60))
next=$(((hour * 60 + minute + 1) % 1440))
due_hour=$((next / 60))
due_minute=$((next % 60))
hour12=$((due_hour % 12 == 0 ? 12 : due_hour % 12))
half=$([ "$due_hour" -lt 12 ] && echo am || echo pm)

# The configuration holds the probe's button and its daily schedule.
write_configuration() {
    local name="$1" line
    shift
    {
        printf 'TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nSETTINGS\r\n'
        for line in "$@"; do
            printf '%s\r\n' "$line"
        done
        printf 'BUTTONS\r\nCATEGORY Main\r\nBUTTON 1 %s\r\nNAME Probe\r\nPARAMETERS scheduled\r\n' \
            "$probe_program"
        printf 'SCHEDULE Daily %d %d %s\r\nend\r\n' "$hour12" "$due_minute" "$half"
    } >"$dir/program/$name.cfg"
}

out="$work/probe.out"
tarvo_env=(TARVO_PROBE_OUT="$out")
start_tarvo "AutoHide 0" "TopMost 0" "MenuVisible 1"

probe_ran() {
    seen="no launch yet ($(date +%T) for $hour12:$due_minute $half)"
    [ -s "$out" ]
}
for ((i = 0; i < 1400; i++)); do
    probe_ran && break
    sleep 0.05
done
probe_ran || fail "the scheduled launch did not start within 70 s ($seen)"

[ "$(sed -n 2p "$out")" = scheduled ] || fail "the probe ran without its parameters: $(cat "$out")"
started=$(stat -c %Y "$out")
[ "$started" -ge "$due_epoch" ] || fail "launched before its minute ($started < $due_epoch)"
[ "$started" -le $((due_epoch + 5)) ] ||
    fail "launched $((started - due_epoch)) s after its minute began"

# Counted once, and saved with the configuration at the exit.
exit_tarvo
grep -q $'^USAGE 1 ' "$dir/program/Buttons.cfg" ||
    fail "the launch was not counted once: $(grep -a USAGE "$dir/program/Buttons.cfg" || true)"
echo "PASS"
