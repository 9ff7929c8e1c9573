#!/bin/sh
# The main job: builds the command-line host and renders the built-in test signal
# through the plug-in (TPDF dither, curve 2 noise shaping, 16 bit) into dithered.wav.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target tenvaro-host
./build/tenvaro-host/tenvaro-host render --out dithered.wav --dither tpdf --shaping 2 --bits 16 --format pcm16
