#!/bin/sh
# Installs what building and testing Tenvaro Dither needs on Debian 12 (run as root).
# For Windows: the mingw-w64 compilers, Windows zlib, dpkg-dev for `apt-get source`
# (tools/windows/build-image-libraries.sh) and wine64 alone (never wine32, which
# replaces system libraries and runs no 32-bit code on this kernel anyway).
set -eu
export DEBIAN_FRONTEND=noninteractive

# Another apt at work (an unattended upgrade, another build on the machine) holds
# apt's locks for a while: wait for it, up to ten minutes, rather than fail at once.
# Installing waits on dpkg's lock by itself; updating the lists needs asking again.
lock_wait=600
apt_get() {
    errors=$(mktemp)
    waited=0
    until apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2> "$errors"; do
        cat "$errors" >&2
        if ! grep -q "Could not get lock" "$errors" || [ "$waited" -ge "$lock_wait" ]; then
            rm -f "$errors"
            return 1
        fi
        echo "install-dependencies: waiting for another apt to finish" >&2
        sleep 5
        waited=$((waited + 5))
    done
    cat "$errors" >&2
    rm -f "$errors"
}

apt_get update
apt_get install -y --no-install-recommends \
    juce-modules-source cmake make g++ pkg-config \
    libgtest-dev libgmock-dev libbenchmark-dev \
    libsox-dev libswresample-dev libavutil-dev \
    xvfb xauth \
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev dpkg-dev wine64
