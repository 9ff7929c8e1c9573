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

if [ $# -gt 0 ]; then
    exec "$wine" "$@"
fi
