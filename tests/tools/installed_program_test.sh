#!/bin/sh
# The program as `cmake --install` lays it out, in a prefix other than the
# one the build was made for (as ~/.local or a package's /usr is): `tarvo` on
# PATH, started from a folder that is not the user's, starts the installed
# program in the per-user program folder with the default sounds copied into
# it, and the program loads its sound module from the installed tree.
# Usage: installed_program_test.sh CMAKE BUILD_FOLDER
set -eu
cmake=$1
build=$2
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$work/tarvo.log" ] && { echo "--- its output"; cat "$work/tarvo.log"; }
    exit 1
}

# Polls for up to 20 s.
wait_for() {
    for _ in $(seq 1 200); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }

export HOME="$work/home" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
unset TARVO_HOME XDG_DATA_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0"
chmod 700 "$XDG_RUNTIME_DIR"
# Not a first use: the start asks nothing.
printf '[Settings]\nTarvoFirstUse=0\n' >"$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini"
program="$HOME/.local/share/Tarvo"

# The dynamic loader names each file it loads, in a file of its own.
(cd / && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" exec "$prefix/bin/tarvo") \
    >"$work/tarvo.log" 2>&1 &
pid=$!
wait_for "ls '$XDG_RUNTIME_DIR'/*.socket >/dev/null 2>&1" || fail "the installed program never listened"
wait_for "grep -qs 'calling init: .*tarvo-sound.so' '$work'/loader.*" ||
    fail "the installed program did not load its sound module"
kill -s TERM "$pid"
wait_for "! kill -0 $pid 2>/dev/null" || fail "still running 20 s after SIGTERM"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "ended with $status"

installed=$(find "$prefix" -type f -name tarvo-sound.so)
module=$(grep -ho 'calling init: [^ ]*tarvo-sound.so' "$work"/loader.* | head -n 1)
module=${module#calling init: }
if [ -z "$installed" ] || [ "$(readlink -f "$module")" != "$(readlink -f "$installed")" ]; then
    fail "the sound module came from $module, not from the installed ${installed:-one}"
fi
if grep -q 'sounds are off' "$work/tarvo.log"; then fail "the sounds were off"; fi
for file in Dummy.htm Tarvo_Launch_App.wav Tarvo_Alarm.wav; do
    [ -f "$program/$file" ] || fail "$program has no $file"
done
grep -q "TarvoPath=$program\$" "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini" ||
    fail "the program folder was not $program: $(grep TarvoPath "$XDG_CONFIG_HOME/Norvane Software/Tarvo/9.0/Tarvo.ini")"
# The autostart entry looks for the start script beside the program.
beside=$(dirname "$installed")/tarvo-start
[ "$(readlink -f "$beside")" = "$(readlink -f "$prefix/bin/tarvo-start")" ] ||
    fail "$beside is not the installed start script"
echo "ok: $prefix/bin/tarvo started in $program"
