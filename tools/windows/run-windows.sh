#!/bin/sh
# The Windows part of the test run, after the Linux build (build/) that it compares
# with:
#   sh tools/windows/run-windows.sh JOBS
# - builds everything for 64-bit Windows (build-windows/) and the product module
#   for 32-bit Windows (build-windows-i686/), without warnings;
# - checks that both modules are DLLs of their machine that export exactly the four
#   plug-in functions and DllMain (the 32-bit one is built and checked, not run:
#   this machine runs no 32-bit code);
# - under wine64: `info` of the product module says what Linux's says, and renders
#   through the module and with --direct are byte-identical to Linux's for a table
#   of settings;
# - runs the 64-bit test programs under wine64, as CTest's emulator, leaving out the
#   tests that tests/WindowsTestList.cmake names.
set -eu
cd "$(dirname "$0")/../.."
jobs=${1:-2}
export TENVARO_JOBS="$jobs"

step() { echo "== Windows: $* (at $(date +%T))"; }

# Every option the run relies on, named at each configure, as tools/run-tests.sh
# does: a build folder keeps the options of its last configure.
configure() {
    folder=$1
    shift
    cmake -S . -B "$folder" -DTENVARO_FRAMEWORK_ONLY=OFF -DTENVARO_BENCHMARKS=OFF -DTENVARO_SANITIZE=OFF \
          -DTENVARO_THREAD_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
}

step "64-bit build"
configure build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build-windows -j "$jobs"

step "32-bit product module"
configure build-windows-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
cmake --build build-windows-i686 -j "$jobs"

module="hostframework/adapter/Tenvaro Dither.dpm"
step "exports and machine of both modules"
cmake -DMODULE="build-windows/$module" -DOBJDUMP=x86_64-w64-mingw32-objdump -DFORMAT=pei-x86-64 -DMAGIC=PE32+ \
      -P tests/hostframework/entry/CheckModuleExports.cmake
cmake -DMODULE="build-windows-i686/$module" -DOBJDUMP=i686-w64-mingw32-objdump -DFORMAT=pei-i386 -DMAGIC=PE32 \
      -P tests/hostframework/entry/CheckModuleExports.cmake

# The commands below run in a prefix of their own, apart from the tests' (whose
# per-user defaults file they must not read).
compare=build-windows/compare-with-linux
rm -rf "$compare"
mkdir -p "$compare"
windows() { TENVARO_WINEPREFIX="$PWD/$compare/wine-prefix" sh tools/windows/wine-run.sh build-windows "$@"; }
windows

step "info under wine64 against Linux's (after the module's path)"
build/tenvaro-host/tenvaro-host info "build/$module" | sed 1d > "$compare/info-linux.txt"
windows build-windows/tenvaro-host/tenvaro-host.exe info "build-windows/$module" | tr -d '\r' | sed 1d > "$compare/info-windows.txt"
diff "$compare/info-linux.txt" "$compare/info-windows.txt"
echo "info: the same $(wc -l < "$compare/info-linux.txt") lines"

step "renders under wine64 against Linux's, byte for byte"
# Every dither kind, every curve, both word lengths and every file format.
while read -r dither shaping bits format; do
    name="$dither-$shaping-$bits-$format"
    settings="--dither $dither --shaping $shaping --bits $bits --format $format --seed 20261213"
    # shellcheck disable=SC2086
    build/tenvaro-host/tenvaro-host render $settings --out "$compare/$name-linux.wav" > /dev/null
    for way in module direct; do
        extra=""
        [ "$way" = direct ] && extra="--direct"
        # shellcheck disable=SC2086
        windows build-windows/tenvaro-host/tenvaro-host.exe render $settings $extra --out "$compare/$name-$way.wav" > /dev/null
        cmp "$compare/$name-linux.wav" "$compare/$name-$way.wav"
    done
    echo "render $settings: the same $(wc -c < "$compare/$name-linux.wav") bytes through the module and with --direct"
done <<TABLE
tpdf    2   16 pcm16
hp-tpdf 3   16 pcm24
tpdf    off 20 float
off     1   16 pcm16
hp-tpdf off 20 pcm24
tpdf    1   20 float
off     off 16 float
hp-tpdf 2   20 pcm16
TABLE

step "tests under wine64"
sed -n 's/^  \([A-Za-z].*\)/  not run under wine64: \1/p' build-windows/CTestCustom.cmake | tr -d '"'
# The display does not reset when its last client goes, for the reason given in
# tools/run-tests.sh.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh tools/windows/wine-ctest.sh build-windows "$jobs"
