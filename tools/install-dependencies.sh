#!/bin/sh
# Installs what building and testing Tenvaro Dither needs on Debian 12 (run as root).
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    juce-modules-source cmake make g++ pkg-config \
    libgtest-dev libgmock-dev libbenchmark-dev \
    libsox-dev libswresample-dev libavutil-dev \
    xvfb xauth \
    g++-mingw-w64-x86-64
