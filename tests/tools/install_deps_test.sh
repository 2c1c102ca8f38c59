#!/bin/sh
# tools/install-deps installs the packages of the desktop tools the program
# runs, and of the one the tests check its autostart entry with, so that a
# fresh machine has them after the README's first step.
# Usage: install_deps_test.sh INSTALL_DEPS
set -u
install_deps=$1
if ! command -v dpkg >/dev/null 2>&1; then
    echo "no dpkg here to tell which package holds a tool"
    exit 77
fi
listed=$("$install_deps" --list) || {
    echo "install-deps --list failed"
    exit 1
}
status=0
for tool in xdg-open xdg-mime xdg-screensaver xset desktop-file-validate; do
    file=$(command -v "$tool") || {
        echo "$tool is not installed: tools/install-deps leaves it out"
        status=1
        continue
    }
    owner=$(dpkg -S "$file" 2>/dev/null || dpkg -S "$(readlink -f "$file")" 2>/dev/null)
    package=${owner%%:*}
    if [ -z "$package" ]; then
        echo "no package holds $file"
        status=1
    elif ! printf '%s\n' "$listed" | grep -qx "$package"; then
        echo "$tool comes with $package, which tools/install-deps does not install"
        status=1
    fi
done
exit $status
