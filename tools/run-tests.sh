#!/bin/sh
# Builds everything and runs every test: the whole project, then all of it again
# (the framework, the plug-in and the command-line host) in a Debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the thread tests of the
# render road and of the host's render pipeline under ThreadSanitizer. The GUI
# tests run under a virtual X display. Last, everything is built for 64-bit
# Windows and the product module for 32-bit Windows, and the 64-bit build runs
# under wine64 (tools/windows/run-windows.sh).
set -eu
cd "$(dirname "$0")/.."
sh tools/install-dependencies.sh
jobs=$(nproc)

# Each configure names every option the run relies on: a build folder keeps the
# options of its last configure, and one left with TENVARO_FRAMEWORK_ONLY=ON would
# otherwise build and test without the plug-in, and pass.
configure() {
    folder=$1
    shift
    cmake -S . -B "$folder" -DTENVARO_FRAMEWORK_ONLY=OFF -DTENVARO_BENCHMARKS=ON \
          -DTENVARO_SANITIZE=OFF -DTENVARO_THREAD_SANITIZE=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF "$@"
}

# The X server must not reset when its last client goes: a test that closes its
# display and opens a new one at once (a module loaded and unloaded in a loop)
# would otherwise, on a loaded machine, meet a server in the middle of its reset
# and have the connection refused or cut.
display_args="-screen 0 1280x1024x24 -noreset"

configure build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
(cd build && xvfb-run -a -s "$display_args" ctest --output-on-failure -j "$jobs")

configure build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTENVARO_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && xvfb-run -a -s "$display_args" ctest --output-on-failure -j "$jobs")

# The render road's thread tests and the command-line host's render pipeline once
# more under ThreadSanitizer, on a build of the framework alone (no JUCE), which
# stays quick; a race fails the run.
configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENVARO_FRAMEWORK_ONLY=ON -DTENVARO_THREAD_SANITIZE=ON
cmake --build build-tsan -j "$jobs" --target hostframework_module_tests render_pipeline_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/hostframework/entry/hostframework_module_tests \
    --gtest_filter='NativeRenderModuleTest.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/tenvaro-host/render_pipeline_tests

# --- Windows -------------------------------------------------------------------
# The 64-bit and 32-bit Windows builds, the modules' exports, info and renders
# under wine64 compared with Linux's, and the tests under wine64.
sh tools/windows/run-windows.sh "$jobs"
