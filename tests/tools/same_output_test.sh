#!/bin/sh
# tarvo-config check, upgrade and dump of every fixture give the same bytes
# from the Windows build (under Wine) as from the Linux build, paths aside:
# each tool reads a copy of the fixtures of its own, and the Windows copy
# names Windows programs where the fixtures name Linux ones. The Windows
# output has its paths mapped back (its folder, its separators, its
# programs) before the comparison, and the save time of `upgrade` is left
# out of both. A file each build saves (`upgrade`) reads back in the other
# as the configuration it was.
# Usage: same_output_test.sh LINUX_TOOL WINDOWS_TOOL WINE_RUN FIXTURES WORK
set -u
linux_tool=$1
windows_tool=$2
wine_run=$3
fixtures=$4
work=$5
if [ ! -x "$linux_tool" ]; then
    echo "no Linux tarvo-config at $linux_tool to compare with: build the ci preset first"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cp -r "$fixtures" "$work/linux"
cp -r "$fixtures" "$work/windows"
# The Linux programs the fixtures name, and Windows programs in their place.
programs='/bin/sh=C:\windows\system32\cmd.exe
/usr/bin/env=C:\windows\system32\notepad.exe'
escape() { printf '%s' "$1" | sed -e 's/[\\/.&|]/\\&/g'; }
json() { printf '%s' "$1" | sed -e 's/\\/\\\\/g'; }
to_windows=""
from_windows=""
for pair in $programs; do
    linux=${pair%%=*}
    windows=${pair#*=}
    to_windows="$to_windows;s|$(escape "$linux")\([^/A-Za-z0-9_.-]\)|$(escape "$windows")\1|g"
    to_windows="$to_windows;s|$(escape "$linux")\$|$(escape "$windows")|"
    from_windows="$from_windows;s|$(escape "$(json "$windows")")|$(escape "$linux")|g"
    from_windows="$from_windows;s|$(escape "$windows")|$(escape "$linux")|g"
done
for file in "$work"/windows/*.cfg; do
    sed -e "${to_windows#;}" "$file" > "$file.mapped" && mv "$file.mapped" "$file"
done
# The Windows tool's folder (drive Z: is the host's root under Wine), in the
# file's text and as JSON writes it, with the separator that follows it.
folder_windows="Z:$(printf '%s' "$work/windows" | tr / '\\')"
from_windows="$from_windows;s|$(escape "$(json "$folder_windows")")\\\\\\\\|$(escape "$work/linux")/|g"
from_windows="$from_windows;s|$(escape "$folder_windows")\\\\|$(escape "$work/linux")/|g"
from_windows="$from_windows;s|$(escape "$(json "$folder_windows")")|$(escape "$work/linux")|g"
from_windows="$from_windows;s|$(escape "$folder_windows")|$(escape "$work/linux")|g"
# The one difference that is no path: a desktop entry is a program on Linux
# and a document on Windows, whose desktop has none.
desktop_entries='/"target": ".*\.desktop",$/{n;s/"kind": "exe"/"kind": "document"/;}'
# The save's date and time, the file's second line.
undated='2s|^[0-9/]*  [0-9:]*\r$|DATE|'

# The Windows tool's run of one command on one fixture, its output mapped
# to the Linux one's terms.
windows_tool_run() {
    "$wine_run" "$windows_tool" "$1" "$folder_windows\\$2" \
        > "$work/windows.out" 2> "$work/windows.err"
    windows_status=$?
    for stream in out err; do
        sed -e "${from_windows#;}" "$work/windows.$stream" > "$work/windows.$stream.mapped"
    done
    if [ "$1" = upgrade ]; then
        sed -e "$undated" "$work/windows.out.mapped" > "$work/windows.out.undated"
        mv "$work/windows.out.undated" "$work/windows.out.mapped"
    fi
}
same() {
    [ $linux_status -eq $windows_status ] &&
        cmp -s "$work/linux.out" "$work/windows.out.mapped" &&
        cmp -s "$work/linux.err" "$work/windows.err.mapped"
}
tell_difference() {
    diff "$work/linux.out" "$work/windows.out.mapped" | head -20
    diff "$work/linux.err" "$work/windows.err.mapped" | head -10
}

status=0
compared=0
for file in "$work"/linux/*.cfg; do
    name=$(basename "$file")
    for command in check upgrade dump; do
        "$linux_tool" "$command" "$file" > "$work/linux.out" 2> "$work/linux.err"
        linux_status=$?
        if [ "$command" = dump ]; then
            sed -e "$desktop_entries" "$work/linux.out" > "$work/linux.out.windows"
            mv "$work/linux.out.windows" "$work/linux.out"
        fi
        if [ "$command" = upgrade ]; then
            sed -e "$undated" "$work/linux.out" > "$work/linux.out.undated"
            mv "$work/linux.out.undated" "$work/linux.out"
        fi
        # Under a busy Wine a start can fail before the tool runs at all: a
        # run that differs is run once more, and said so, before it counts.
        for attempt in 1 2; do
            windows_tool_run "$command" "$name"
            if same; then
                break
            fi
            if [ $attempt -eq 1 ]; then
                echo "tarvo-config $command $name: differed once under Wine, run again:"
                tell_difference | head -5
            fi
        done
        compared=$((compared + 1))
        if ! same; then
            echo "tarvo-config $command $name: the Windows build differs" \
                "(exit $windows_status, Linux $linux_status)"
            tell_difference
            status=1
        fi
        if [ "$command" = upgrade ] && [ $linux_status -eq 0 ]; then
            cp "$work/linux.out" "$work/saved-by-linux"
            sed -e "$undated" "$work/windows.out" > "$work/saved-by-windows"
        fi
    done
    # Each build's save read back by the other: the same configuration
    # again, saved the same way.
    if [ -f "$work/saved-by-linux" ]; then
        sed -e "${from_windows#;}" "$work/saved-by-windows" > "$work/linux/read-back.cfg"
        "$linux_tool" upgrade "$work/linux/read-back.cfg" 2> /dev/null |
            sed -e "$undated" > "$work/linux-read-back"
        sed -e "${to_windows#;}" "$work/saved-by-linux" > "$work/windows/read-back.cfg"
        "$wine_run" "$windows_tool" upgrade "$folder_windows\\read-back.cfg" 2> /dev/null |
            sed -e "${from_windows#;}" -e "$undated" > "$work/windows-read-back"
        compared=$((compared + 2))
        for side in linux windows; do
            if ! cmp -s "$work/saved-by-linux" "$work/$side-read-back"; then
                echo "$name: what the other build saved reads back otherwise on $side"
                diff "$work/saved-by-linux" "$work/$side-read-back" | head -10
                status=1
            fi
        done
        rm -f "$work/saved-by-linux" "$work/saved-by-windows" "$work/linux/read-back.cfg" \
            "$work/windows/read-back.cfg"
    fi
done
echo "$compared runs compared"
exit $status
