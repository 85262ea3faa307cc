#!/bin/sh
# Rebuilds the reference driver and regenerates tests/fixtures/host/ with GIMP 2.10's own
# gimp:layer-mode, gimp:threshold-alpha and gimp:desaturate.  Needs gimp-console-2.10
# (Debian: apt-get install gimp).  The test suite itself never needs GIMP.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/tests/fixtures/host"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/data/gegl-0.4/plug-ins" "$tmp/config" "$tmp/home" "$out"
cc -O2 -shared -fPIC -Wall -o "$tmp/data/gegl-0.4/plug-ins/sx-gimp-references.so" \
  "$here/driver.c" -I"$root" $(pkg-config --cflags --libs gegl-0.4 gmodule-2.0) -ldl

# The driver renders once GIMP has registered its operations, then exits the process.
# The batch command only keeps GIMP's main loop running until then.
HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
SX_REF_OUT="$out" timeout 300 gimp-console-2.10 -i -d -f \
  -b '(begin (gimp-message "waiting for the reference driver") (while #t (usleep 100000)))' \
  </dev/null >"$tmp/log" 2>&1 || true
cat "$tmp/log"
grep -q "references written" "$tmp/log"
gzip -9 -n -f "$out/layer-mode.bin" "$out/layer-mode-perceptual.bin"
ls -l "$out"
