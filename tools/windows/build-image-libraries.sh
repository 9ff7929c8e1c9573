#!/bin/sh
# Builds the PNG and JPEG libraries that JUCE's image loaders link, for a Windows
# target, as static libraries into PREFIX:
#   sh tools/windows/build-image-libraries.sh TRIPLET PREFIX
# (TRIPLET x86_64-w64-mingw32 or i686-w64-mingw32). Debian ships these libraries
# for Windows only as source: the source packages are fetched with `apt-get source`
# through a private copy of the system's package lists (with their source
# entries), so the system's own lists stay as they are. A build folder runs this
# once: a finished PREFIX is kept.
set -eu

triplet=$1
prefix=$2

if [ -f "$prefix/built" ]; then
    exit 0
fi

work=$prefix-work
rm -rf "$work" "$prefix"
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/src"

# The system's Debian sources, read as source entries.
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && grep -q '/debian' "$list" \
        && sed -n 's/^deb \(.*\)/deb-src \1/p' "$list" >> "$work/sources.list.d/debian-src.list"
done
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] && grep -q '/debian' "$sources" \
        && sed 's/^Types:.*/Types: deb-src/' "$sources" > "$work/sources.list.d/$(basename "$sources")"
done

apt() {
    apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources.list.d" \
        -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User=root "$@"
}
# The versions of the release itself, which every mirror keeps.
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
apt update > "$work/update.log"
(cd "$work/src" && apt source "libpng1.6/$release" "libjpeg-turbo/$release" > "$work/source.log" 2>&1) \
    || { cat "$work/source.log" >&2; exit 1; }

toolchain() {
    echo "-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=${triplet%%-*} -DCMAKE_C_COMPILER=$triplet-gcc-posix -DCMAKE_RC_COMPILER=$triplet-windres
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$prefix -DCMAKE_FIND_ROOT_PATH=/usr/$triplet
          -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY"
}

# zlib is Debian's own Windows build (libz-mingw-w64-dev), linked statically.
# shellcheck disable=SC2046
cmake -S "$(echo "$work"/src/libpng1.6-*/)" -B "$work/png" $(toolchain) \
      -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triplet/include" > "$work/png.log"
cmake --build "$work/png" --target install -j "${TENVARO_JOBS:-2}" >> "$work/png.log"

# shellcheck disable=SC2046
cmake -S "$(echo "$work"/src/libjpeg-turbo-*/)" -B "$work/jpeg" $(toolchain) \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF > "$work/jpeg.log"
cmake --build "$work/jpeg" --target install -j "${TENVARO_JOBS:-2}" >> "$work/jpeg.log"

# JUCE reads the library's internals (JPEG_INTERNALS) and declares `boolean`
# itself inside its own namespace, where Windows' declaration of it does not reach.
cp "$(echo "$work"/src/libjpeg-turbo-*/)jpegint.h" "$prefix/include/"
sed -i "s/^#ifndef __RPCNDR_H__.*/#if 1/" "$prefix/include/jconfig.h"

rm -rf "$work"
touch "$prefix/built"
