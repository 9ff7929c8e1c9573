#!/bin/sh
# Runs a program of a 64-bit Windows build under wine64:
#   tools/windows/wine-run.sh BUILD_FOLDER PROGRAM.exe [ARGUMENTS...]
# The build's tests run through it (CTest's cross-compiling emulator). The wine
# prefix lives in the build folder (or at TENVARO_WINEPREFIX) and is made on first
# use, also when no program is named. A program that crashes ends instead of
# waiting in wine's debugger, and finds the stand-ins' DLL in the build.
set -eu
build=$(cd "$1" && pwd)
shift

wine=${TENVARO_WINE64:-/usr/lib/wine/wine64}
export WINEPREFIX="${TENVARO_WINEPREFIX:-$build/wine-prefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEPATH="Z:$(echo "$build/standins" | tr / '\\')"

if [ ! -f "$WINEPREFIX/ready" ]; then
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/ready" ]; then
            "$wine" wineboot -i > /dev/null 2>&1
            "$wine" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f > /dev/null 2>&1 || true
            WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -w
            touch "$WINEPREFIX/ready"
        fi
    ) 9> "$WINEPREFIX.lock"
fi

[ $# -gt 0 ] || exit 0

# Listing a program's tests: on a loaded machine wine at times lets a program that
# printed its list never end, which would stop the whole test run; such a listing
# is tried again, up to three times, each within a minute.
for argument in "$@"; do
    if [ "$argument" = "--gtest_list_tests" ]; then
        listing=$(mktemp)
        trap 'rm -f "$listing"' EXIT
        for attempt in 1 2 3; do
            if timeout --kill-after=10 60 "$wine" "$@" > "$listing"; then
                cat "$listing"
                exit 0
            fi
            echo "wine-run: listing the tests of $1 did not end (attempt $attempt)" >&2
        done
        exit 1
    fi
done

exec "$wine" "$@"
