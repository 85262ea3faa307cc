#!/bin/sh
# Checks that GIMP 2.10 loads the suite: installs the built filter and companion modules into a
# temporary user data folder (never the host substitute: GIMP has its own), starts
# gimp-console-2.10 in batch mode with a probe module that renders every sx: operation inside
# GIMP, and reports what GIMP said about our modules.
#
#   tools/gimp-check/check-gimp.sh [build folder]          check only
#   SX_GIMP_REFS=sx:densify tools/gimp-check/check-gimp.sh  also write GIMP's renders of the
#                                                           named operations to tests/fixtures/gimp/
# Needs gimp-console-2.10 (Debian: apt-get install gimp).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
plugins="$tmp/data/gegl-0.4/plug-ins"
mkdir -p "$plugins" "$tmp/config" "$tmp/home"
cp "$build"/modules/filters/*.so "$plugins"/
[ -d "$build/modules/companions" ] && cp "$build"/modules/companions/*.so "$plugins"/ 2>/dev/null || true
cc -O2 -shared -fPIC -Wall -o "$plugins/sx-gimp-probe.so" "$here/probe.c" \
  $(pkg-config --cflags --libs gegl-0.4 gmodule-2.0) -ldl -lm
out="$root/tests/fixtures/gimp"
[ -n "${SX_GIMP_REFS:-}" ] && mkdir -p "$out"

HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" SX_GIMP_OUT="$out" \
timeout 300 gimp-console-2.10 -i -d -f \
  -b '(begin (gimp-message "waiting for the probe") (while #t (usleep 100000)))' \
  </dev/null >"$tmp/log" 2>&1 || true

modules=$(cd "$plugins" && ls *.so | sed 's/\.so$//' | grep -v sx-gimp-probe | paste -sd'|')
echo "Modules installed: $(echo "$modules" | tr '|' ' ')"
grep '^probe:' "$tmp/log" || true
problems=$(grep -v '^probe:' "$tmp/log" | grep -i -E "sx:|$modules|GeglOp" || true)
if [ -n "$problems" ]; then
  echo "GIMP reported about our modules:"
  echo "$problems"
  exit 1
fi
grep -q '^probe: [0-9]* operations' "$tmp/log" || { echo "the probe did not run:"; cat "$tmp/log"; exit 1; }
echo "GIMP loaded every module without a warning or error about them."
