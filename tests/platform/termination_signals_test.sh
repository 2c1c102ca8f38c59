#!/bin/sh
# The real program ends on SIGTERM, SIGINT and SIGHUP as Exit ends it: exit
# code 0, and the configuration it changed while loading is saved. A save
# past the file-size limit fails without ending it, and says why on
# standard error.
set -eu
tarvo="$1"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen

for signal in TERM INT HUP; do
    run="$work/$signal"
    # One program folder whose name is no text: it is found as its bytes.
    program="$run/program"
    [ "$signal" = TERM ] && program="$run/$(printf 'prog-\377\376')"
    export XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run/run"
    mkdir -p "$program" "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # Not a first use: the start asks nothing. The one-time launch long past
    # is dropped while loading, which changes the configuration.
    printf '[Settings]\nTarvoFirstUse=0\n' >"$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini"
    printf 'TARVO CONFIGURATION FILE v9.0\r\nx\r\nBUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nSCHEDULE One_Time 6 15 2001 2 0 pm\r\nend\r\n' \
        >"$program/Buttons.cfg"

    (cd "$program" && exec "$tarvo") >"$run/tarvo.log" 2>&1 &
    pid=$!
    # Ready once it listens for later starts.
    for _ in $(seq 1 100); do
        ls "$XDG_RUNTIME_DIR"/*.socket >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! ls "$XDG_RUNTIME_DIR"/*.socket >/dev/null 2>&1; then
        echo "SIG$signal: never listened"; cat "$run/tarvo.log"; exit 1
    fi

    kill -s "$signal" "$pid"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "SIG$signal: still running 10 s later"; cat "$run/tarvo.log"; exit 1
    fi
    status=0
    wait "$pid" || status=$?
    pid=
    if [ "$status" -ne 0 ]; then
        echo "SIG$signal: ended with $status"; cat "$run/tarvo.log"; exit 1
    fi
    if grep -q SCHEDULE "$program/Buttons.cfg" || ! grep -q 'BUTTON 1' "$program/Buttons.cfg"; then
        echo "SIG$signal: the changed configuration was not saved:"; cat "$program/Buttons.cfg"
        exit 1
    fi
    echo "SIG$signal: closed and saved"
done

# Under a file-size limit smaller than the configuration it writes, the save
# at the close fails (EFBIG) instead of SIGXFSZ ending the program in the
# middle of it: the old file stays whole, nothing is left beside it.
run="$work/XFSZ"
export XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run/run"
mkdir -p "$run/program" "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Settings]\nTarvoFirstUse=0\n' >"$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini"
{
    printf 'TARVO CONFIGURATION FILE v9.0\r\nx\r\nBUTTONS\r\nCATEGORY Main\r\n'
    printf 'BUTTON 1 /bin/sh\r\nSCHEDULE One_Time 6 15 2001 2 0 pm\r\nend\r\n'
    for slot in $(seq 2 30); do
        printf 'BUTTON %d /bin/sh\r\nNAME A button with a name long enough to fill the file %d\r\nend\r\n' "$slot" "$slot"
    done
} >"$run/program/Buttons.cfg"
cp "$run/program/Buttons.cfg" "$run/original.cfg"

# In 512-byte blocks: 1 KiB, less than a third of what the save writes.
(cd "$run/program" && ulimit -f 2 && exec "$tarvo") >"$run/tarvo.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
    ls "$XDG_RUNTIME_DIR"/*.socket >/dev/null 2>&1 && break
    sleep 0.1
done
kill -s TERM "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "file-size limit: still running 10 s later"; cat "$run/tarvo.log"; exit 1
fi
status=0
wait "$pid" || status=$?
pid=
if [ "$status" -ne 0 ]; then
    echo "file-size limit: ended with $status"; cat "$run/tarvo.log"; exit 1
fi
if ! cmp -s "$run/original.cfg" "$run/program/Buttons.cfg"; then
    echo "file-size limit: the configuration file changed"; exit 1
fi
# (The Icons folder is made at every start.)
if [ "$(ls "$run/program" | tr '\n' ' ')" != "Buttons.cfg Icons " ]; then
    echo "file-size limit: left beside the configuration:"; ls -la "$run/program"; exit 1
fi
# No one is left to see the "Save Failed" box: its reason goes to standard error.
if ! grep -q "^tarvo: Save Failed: Unable to save the configuration file $run/program/Buttons.cfg: File too large\.$" "$run/tarvo.log"; then
    echo "file-size limit: the failed save did not say why on standard error:"; cat "$run/tarvo.log"; exit 1
fi
echo "file-size limit: the failed save ended nothing, left the file whole and said why"
