#!/bin/sh
# Runs the 64-bit Windows build's tests under CTest, wine64 being its emulator:
#   tools/windows/wine-ctest.sh BUILD_FOLDER JOBS
# Run it under a display (xvfb-run).
#
# Wine's server, its system services (services.exe, winedevice.exe, ...) and the
# desktop (explorer.exe) are started by the first program that finds them absent,
# and inherit that program's output: they hold it open while they live, so CTest
# saw that test never end. They are started here instead, with their output
# elsewhere, and serve every test of the run.
set -eu
build=$(cd "$1" && pwd)
jobs=$2
here=$(cd "$(dirname "$0")" && pwd)

sh "$here/wine-run.sh" "$build"   # makes the prefix
export WINEPREFIX="${TENVARO_WINEPREFIX:-$build/wine-prefix}"
trap '/usr/lib/wine/wineserver -k > /dev/null 2>&1 || true' EXIT
/usr/lib/wine/wineserver -p > /dev/null 2>&1 < /dev/null
sh "$here/wine-run.sh" "$build" wineboot > /dev/null 2>&1 < /dev/null
sh "$here/wine-run.sh" "$build" rundll32 user32.dll,GetDesktopWindow > /dev/null 2>&1 < /dev/null

# A test that fails or times out runs once more: wine on a loaded machine at times
# loses a program's connection to its server ("wine client error"). One that fails
# again fails the run.
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 120 --repeat until-pass:2
