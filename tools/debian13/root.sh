#!/bin/sh
# A Debian 13 (trixie) root beside this machine: GIMP 3, GEGL 0.4.62, GLib 2.84 and g++ 14, the
# second host the suite must build, test and run on. Needs root (debootstrap, chroot, mount).
#
#   tools/debian13/root.sh make [ROOT]          make the root, with the build dependencies and
#                                               GIMP 3 (once: an existing root is kept)
#   tools/debian13/root.sh run ROOT COMMAND...  run COMMAND (a shell command line) inside the
#                                               root, with this checkout mounted at /src
#
# ROOT defaults to $SX_DEBIAN13_ROOT or /var/tmp/sx-debian13.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
mirror="${SX_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
action="${1:-}"
[ $# -gt 0 ] && shift
root="${1:-${SX_DEBIAN13_ROOT:-/var/tmp/sx-debian13}}"
[ $# -gt 0 ] && shift

enter() {  # command line, run by sh inside the root
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  mkdir -p "$root/src"
  # A mount namespace of its own for each call: the mounts vanish with it, and several calls
  # (from several checkouts) can use one root at the same time.
  unshare --mount --propagation private /bin/sh -eu -c '
    root=$1 checkout=$2 command=$3
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount --bind "$checkout" "$root/src"
    exec chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
      LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive /bin/sh -c "$command"
  ' enter "$root" "$checkout" "$1"
}

case "$action" in
  make)
    if [ ! -x "$root/usr/bin/gimp-console-3.0" ]; then
      if [ ! -x "$root/bin/sh" ]; then
        command -v debootstrap >/dev/null || { echo "needs debootstrap (apt-get install debootstrap)"; exit 1; }
        debootstrap --variant=minbase trixie "$root" "$mirror"
      fi
      # The suite's own dependency list, and GIMP 3 for the load check and the references.
      enter "cd /src && sh tools/install-dependencies.sh gimp && apt-get clean"
    fi
    enter "gimp-console-3.0 --version; pkg-config --modversion gegl-0.4 babl-0.1 glib-2.0; g++ --version | head -n 1"
    ;;
  run)
    [ -x "$root/bin/sh" ] || { echo "no root at $root: run '$0 make' first"; exit 1; }
    enter "$*"
    ;;
  *)
    sed -n '2,12p' "$0"
    exit 2
    ;;
esac
