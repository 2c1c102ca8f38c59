#!/bin/sh
# A second start of the real program hands over to the first and ends.
set -eu
tarvo="$1"
work=$(mktemp -d)
trap 'kill "$first" 2>/dev/null || true; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/program" "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Not a first use, and a configuration with a button: the start asks nothing.
printf '[Settings]\nTarvoFirstUse=0\n' > "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini"
printf 'TARVO CONFIGURATION FILE v9.0\r\nx\r\nBUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nend\r\n' \
    > "$work/program/Buttons.cfg"

cd "$work/program"
"$tarvo" >"$work/first.log" 2>&1 &
first=$!
# The first one is ready once it listens.
for _ in $(seq 1 100); do
    ls "$XDG_RUNTIME_DIR"/*.socket >/dev/null 2>&1 && break
    sleep 0.1
done
ls "$XDG_RUNTIME_DIR"/*.socket >/dev/null

status=0
timeout 20 "$tarvo" >"$work/second.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "the second start ended with $status"; cat "$work/second.log"; exit 1
fi
kill -0 "$first" || { echo "the first one is gone"; cat "$work/first.log"; exit 1; }

# The binary without the program beside it says what is missing, and ends.
mkdir "$work/alone" "$work/alone-run"
chmod 700 "$work/alone-run"
cp "$tarvo" "$work/alone/tarvo"
status=0
XDG_RUNTIME_DIR="$work/alone-run" timeout 20 "$work/alone/tarvo" >"$work/alone.log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q "alone/tarvo-program.so cannot be loaded" "$work/alone.log"; then
    echo "the binary alone ended with $status:"; cat "$work/alone.log"; exit 1
fi
echo "the second start handed over"

# A start with an option while the first one is still starting (it holds the
# lock; its window and load may not be there yet) hands it over all the same.
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
rm -f "$XDG_RUNTIME_DIR"/*.socket "$XDG_RUNTIME_DIR"/*.lock
"$tarvo" >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 1 2000); do
    ls "$XDG_RUNTIME_DIR"/*.lock >/dev/null 2>&1 && break
    sleep 0.005
done
ls "$XDG_RUNTIME_DIR"/*.lock >/dev/null
status=0
timeout 20 "$tarvo" --show >"$work/second.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "the start during the first one's start ended with $status"; cat "$work/second.log"; exit 1
fi
kill -0 "$first" || { echo "the first one is gone"; cat "$work/first.log"; exit 1; }
echo "the start during the first one's start handed over"
