#!/bin/sh
# Installs what building and testing Tenvaro Dither needs on Debian 12 (run as root).
# For Windows: the mingw-w64 compilers, Windows zlib, dpkg-dev for `apt-get source`
# (tools/windows/build-image-libraries.sh) and wine64 alone (never wine32, which
# replaces system libraries and runs no 32-bit code on this kernel anyway).
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    juce-modules-source cmake make g++ pkg-config \
    libgtest-dev libgmock-dev libbenchmark-dev \
    libsox-dev libswresample-dev libavutil-dev \
    xvfb xauth \
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev dpkg-dev wine64
