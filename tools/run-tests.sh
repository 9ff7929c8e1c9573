#!/bin/sh
# Builds everything and runs every test: the whole project, then all of it again
# (the framework, the plug-in and the command-line host) in a Debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer. The GUI tests run under a
# virtual X display.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-dependencies.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
(cd build && xvfb-run -a ctest --output-on-failure -j "$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTENVARO_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && xvfb-run -a ctest --output-on-failure -j "$jobs")
