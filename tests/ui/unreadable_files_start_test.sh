#!/bin/sh
# The real program starts on files that are no configuration and no desktop
# entry: a FIFO, a link to /dev/zero, a sparse file of 4 GiB. None of them
# holds the start or fills the memory, and each is left as it was.
set -eu
tarvo="$1"
# "yes" under the address sanitizer, whose shadow memory takes no limit on
# the address space.
sanitized="$2"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0"
# Not a first use: the start asks nothing.
printf '[Settings]\nTarvoFirstUse=0\n' > "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini"

# Starts the program in the folder $1 in the background, with at most 3 GB
# of address space, and a runtime folder of its own.
start() {
    export XDG_RUNTIME_DIR="$work/run-$(basename "$1")"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    (
        cd "$1"
        [ "$sanitized" = yes ] || ulimit -v 3000000
        exec "$tarvo"
    ) >"$work/$(basename "$1").log" 2>&1 &
    pid=$!
}

# Waits up to 60 s for the program to end: its exit status in $status, or
# "hung" (and the program killed). An ended program stays a zombie until
# waited for, so its state is what is asked.
running() {
    state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ]
}
ended() {
    for _ in $(seq 1 600); do
        running || break
        sleep 0.1
    done
    hung=no
    if running; then
        hung=yes
        kill -9 "$pid"
    fi
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$hung" = no ] || status=hung
}

fail() {
    echo "$1"
    cat "$work"/*.log
    exit 1
}

# Waits until the program listens (or has ended), then asks it to end, as a
# log-out asks.
listenThenEnd() {
    for _ in $(seq 1 100); do
        ls "$XDG_RUNTIME_DIR"/*.socket >/dev/null 2>&1 && break
        running || break
        sleep 0.1
    done
    sleep "$1"
    kill -TERM "$pid" 2>/dev/null || true
    ended
}

# A configuration that cannot be read is told in a box, which no one
# answers here; asked to end, the program ends without writing over the file.
for kind in fifo zero sparse; do
    folder="$work/$kind"
    mkdir -p "$folder"
    case "$kind" in
    fifo) mkfifo "$folder/Buttons.cfg" ;;
    zero) ln -s /dev/zero "$folder/Buttons.cfg" ;;
    sparse)
        printf 'TARVO CONFIGURATION FILE v9.0\r\n' > "$folder/Buttons.cfg"
        truncate -s 4G "$folder/Buttons.cfg"
        ;;
    esac
    before=$(ls -l "$folder/Buttons.cfg" | cut -c1)
    start "$folder"
    listenThenEnd 0
    [ "$status" = 0 ] || fail "a $kind as the configuration: the program ended with $status"
    [ "$(ls -l "$folder/Buttons.cfg" | cut -c1)" = "$before" ] ||
        fail "a $kind as the configuration was replaced"
    # Nothing beside it but the Icons folder, made at every start.
    [ "$(ls "$folder" | tr '\n' ' ')" = "Buttons.cfg Icons " ] ||
        fail "a $kind as the configuration: $(ls "$folder")"
    [ "$kind" != sparse ] || [ "$(stat -c %s "$folder/Buttons.cfg")" = 4294967296 ] ||
        fail "the sparse configuration changed"
done

# Buttons whose targets are such files: the program draws them (given a
# moment for that before it is asked to end) and ends as asked.
folder="$work/targets"
mkdir -p "$folder"
printf '[Desktop Entry]\nName=Big\nExec=/bin/true\n' > "$folder/Big.desktop"
truncate -s 4G "$folder/Big.desktop"
ln -s /dev/zero "$folder/Zero.desktop"
mkfifo "$folder/Pipe.desktop"
printf 'TARVO CONFIGURATION FILE v9.0\r\nx\r\nBUTTONS\r\nCATEGORY Main\r\n' > "$folder/Buttons.cfg"
slot=0
for target in Big Zero Pipe; do
    slot=$((slot + 1))
    printf 'BUTTON %s %s/%s.desktop\r\nend\r\n' "$slot" "$folder" "$target" >> "$folder/Buttons.cfg"
done
configuration=$(cat "$folder/Buttons.cfg")
start "$folder"
listenThenEnd 2
[ "$status" = 0 ] || fail "targets that are no desktop entries: the program ended with $status"
# Nothing changed, so nothing was saved.
[ "$(cat "$folder/Buttons.cfg")" = "$configuration" ] || fail "the configuration was saved"
echo "the program started on each"
