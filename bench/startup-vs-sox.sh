#!/bin/sh
# A whole render by tenvaro-host beside SoX doing the same job on the same files,
# in one hyperfine run so that both meet the same load: a 10 ms file, where
# starting the process is nearly all of the time, and a 60 s file shaped to 16
# bits; with the short file also the render written to /dev/null (no flush, no
# file replaced), the processor played in the process (--direct), and the
# executable's --help alone. The load before and after is printed with the
# table. Needs hyperfine and sox (apt-get install hyperfine sox); not run by CI.
#
#   sh bench/startup-vs-sox.sh [build/tenvaro-host/tenvaro-host] [runs]
set -eu
host=$(realpath "${1:-build/tenvaro-host/tenvaro-host}")
runs=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

sox -n -r 44100 -c 2 -b 32 -e floating-point short.wav synth 0.01 sine 997 sine 440 gain -3
sox -n -r 44100 -c 2 -b 32 -e floating-point long.wav synth 60 sine 997 sine 440 gain -3

echo "load before: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) processors"
hyperfine -N -w 3 -r "$runs" --export-markdown startup.md \
  -n "tenvaro-host, 10 ms"  "$host render --in short.wav --out out.wav --dither tpdf --bits 16" \
  -n "tenvaro-host, 10 ms, to /dev/null" "$host render --in short.wav --out /dev/null --dither tpdf --bits 16" \
  -n "tenvaro-host, 10 ms, --direct" "$host render --in short.wav --out out.wav --dither tpdf --bits 16 --direct" \
  -n "tenvaro-host --help"  "$host --help" \
  -n "sox, 10 ms"           "sox short.wav -b 16 sox.wav dither" \
  -n "tenvaro-host, 60 s shaped" "$host render --in long.wav --out out.wav --dither tpdf --shaping 2 --bits 16" \
  -n "sox, 60 s shaped"     "sox long.wav -b 16 sox.wav dither -f improved-e-weighted" > /dev/null
echo "load after: $(cut -d ' ' -f 1-3 /proc/loadavg)"

cat startup.md
