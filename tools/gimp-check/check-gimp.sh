#!/bin/sh
# Checks that GIMP 2.10 loads the suite: installs the built filter and companion modules into a
# temporary user data folder (never the host substitute: GIMP has its own), starts
# gimp-console-2.10 in batch mode with a probe module that renders every sx: operation inside
# GIMP, and reports what GIMP said about our modules.
#
#   tools/gimp-check/check-gimp.sh [build folder]               check only
#   tools/gimp-check/check-gimp.sh --references [build folder]  also render every gallery entry
#       (tools/gallery/*.txt) inside GIMP on a synthetic layer and write the results to
#       tests/fixtures/gimp/, where a test compares our renders outside GIMP with them
# Needs gimp-console-2.10 (Debian: apt-get install gimp).
set -eu
references=no
if [ "${1:-}" = "--references" ]; then references=yes; shift; fi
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
cases=""
if [ "$references" = yes ]; then
  rm -rf "$out" && mkdir -p "$out"
  # One case per gallery entry, named as the gallery names its pictures.
  for f in "$root"/tools/gallery/*.txt; do
    stem=$(basename "$f" .txt)
    grep -v '^[[:space:]]*#' "$f" | grep '|' | awk -v s="$stem" -F'|' '{ sub(/^[ \t]+/, "", $2); print s "-" NR " | " $2 }'
  done > "$out/cases.txt"
  cases="$out/cases.txt"
fi

HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" SX_GIMP_OUT="$out" SX_GIMP_CASES="$cases" \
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
if [ "$references" = yes ]; then
  gzip -9 -n -f "$out"/*.bin
  du -sh "$out"
fi
