#!/bin/sh
# Checks that GIMP loads the suite and survives every setting of every filter: installs the
# built filter and companion modules into a temporary user data folder (never the host
# substitute: GIMP has its own), then
#   1. starts GIMP in batch mode with a probe module that renders every sx: operation inside
#      GIMP, with GIMP's own operations, at its defaults and at every enum value and boolean;
#   2. on GIMP 3, runs every operation again through libgimp (Gimp.DrawableFilter), as scripts
#      and plug-ins reach it: every property GIMP can show, every choice set by nick;
# and fails when GIMP aborts, or says anything critical, or warns about our modules.
#
#   tools/gimp-check/check-gimp.sh [build folder]               check only
#   tools/gimp-check/check-gimp.sh --references [build folder]  also render every gallery entry
#       (tools/gallery/*.txt) inside GIMP on a synthetic layer (or, where the gallery file asks
#       for it, a synthetic photo, tools/photo.h) and write the results to
#       tests/fixtures/gimp/ (GIMP 2.10) or tests/fixtures/gimp3/ (GIMP 3), where a test
#       compares our renders outside GIMP with them
# Uses gimp-console-3.0 where it is installed, else gimp-console-2.10 (SX_GIMP picks one).
set -eu
references=no
if [ "${1:-}" = "--references" ]; then references=yes; shift; fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
gimp="${SX_GIMP:-}"
if [ -z "$gimp" ]; then
  for candidate in gimp-console-3.0 gimp-console-2.10; do
    if command -v "$candidate" >/dev/null; then gimp=$candidate; break; fi
  done
fi
[ -n "$gimp" ] || { echo "needs gimp-console-3.0 or gimp-console-2.10 (apt-get install gimp)"; exit 1; }
case "$gimp" in *3.0*) out="$root/tests/fixtures/gimp3" ;; *) out="$root/tests/fixtures/gimp" ;; esac
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
plugins="$tmp/data/gegl-0.4/plug-ins"
mkdir -p "$plugins" "$tmp/config" "$tmp/home"
cp "$build"/modules/filters/*.so "$plugins"/
[ -d "$build/modules/companions" ] && cp "$build"/modules/companions/*.so "$plugins"/ 2>/dev/null || true
cc -O2 -shared -fPIC -Wall -o "$plugins/sx-gimp-probe.so" "$here/probe.c" \
  $(pkg-config --cflags --libs gegl-0.4 gmodule-2.0) -ldl -lm
cases=""
if [ "$references" = yes ]; then
  # GIMP hands its own processor count to GEGL and keeps it there; the references are rendered
  # on one thread (see probe.c), so GIMP is told to use one.
  for version in 2.10 3.0; do
    mkdir -p "$tmp/config/GIMP/$version"
    echo "(num-processors 1)" >"$tmp/config/GIMP/$version/gimprc"
  done
  rm -rf "$out" && mkdir -p "$out"
  # One case per gallery entry, named as the gallery names its pictures, each file's cases
  # after the picture they are laid on: "# input: photo" where the gallery file says so.
  for f in "$root"/tools/gallery/*.txt; do
    stem=$(basename "$f" .txt)
    input=$(sed -n 's/^# input: *//p' "$f" | head -n 1)
    echo "# input: ${input:-layer}"
    grep -v '^[[:space:]]*#' "$f" | grep '|' | awk -v s="$stem" -F'|' '{ sub(/^[ \t]+/, "", $2); print s "-" NR " | " $2 }'
  done > "$out/cases.txt"
  cases="$out/cases.txt"
fi

in_gimp() {  # log file, then GIMP's batch arguments
  log=$1
  shift
  HOME="$tmp/home" XDG_DATA_HOME="${data:-$tmp/data}" XDG_CONFIG_HOME="$tmp/config" LC_ALL=C.UTF-8 \
  SX_GIMP_OUT="$out" SX_GIMP_CASES="$cases" SX_GIMP_OPERATIONS="$tmp/operations.txt" \
  timeout 600 "$gimp" -i -d -f "$@" </dev/null >"$log" 2>&1 || true
  [ -z "${SX_GIMP_KEEP_LOG:-}" ] || cp "$log" "$SX_GIMP_KEEP_LOG.$(basename "$log")"
}

# The probe renders once GIMP has registered its operations, then exits GIMP; the batch
# command only keeps GIMP's main loop running until then.
in_gimp "$tmp/log" -b '(begin (gimp-message "waiting for the probe") (while #t (usleep 100000)))'
case "$gimp" in
  *3.0*)
    rm "$plugins/sx-gimp-probe.so"
    in_gimp "$tmp/libgimp.log" --batch-interpreter=python-fu-eval \
      -b "exec(open('$here/libgimp-check.py').read())" --quit
    cat "$tmp/libgimp.log" >>"$tmp/log"
    ;;
esac

# What GIMP says in the same session without any of our modules is GIMP's own (GIMP 3.0.4 logs
# a critical on --quit, for one); such lines are left out below.
mkdir -p "$tmp/bare/gegl-0.4/plug-ins"
data="$tmp/bare" in_gimp "$tmp/bare.log" --batch-interpreter=python-fu-eval -b "print(1)" --quit
normalise() { sed -E 's/^\([^)]*\): //; s/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]+: //'; }
normalise <"$tmp/bare.log" | sort -u >"$tmp/bare.txt"

modules=$(cd "$plugins" && ls *.so | sed 's/\.so$//' | paste -sd'|')
echo "$gimp, modules installed: $(echo "$modules" | tr '|' ' ')"
grep -E '^(probe|libgimp):' "$tmp/log" || true
# GIMP 3.0.4's libgimp cannot hand file-path properties to scripts and drops them, and with
# them every property after the first; it says so for every filter that has one, GEGL's own
# included. Those lines are GIMP's limit, not a fault of the filter.
problems=$(grep -v -E '^(probe|libgimp):' "$tmp/log" | normalise | grep -v -x -F -f "$tmp/bare.txt" \
  | grep -v -E "GParamSpec type unsupported 'GeglParamFilePath'|GimpDrawableFilterConfig-[a-z0-9-]+' has no property named" \
  | grep -i -E "critical|fatal|abort|bail out|traceback|error:|sx:|$modules|GeglOp" || true)
if [ -n "$problems" ]; then
  echo "GIMP reported:"
  echo "$problems"
  exit 1
fi
grep -q '^probe: [0-9]* operations' "$tmp/log" || { echo "the probe did not finish:"; cat "$tmp/log"; exit 1; }
case "$gimp" in
  *3.0*) grep -q '^libgimp: [0-9]* operations, 0 with problems' "$tmp/log" \
           || { echo "the libgimp check did not pass:"; cat "$tmp/libgimp.log"; exit 1; } ;;
esac
echo "$gimp loaded every module and rendered every setting without a complaint about them."
if [ "$references" = yes ]; then
  gzip -9 -n -f "$out"/*.bin
  du -sh "$out"
fi
