#!/bin/sh
# Installs what building and testing the suite needs on Debian 12 or 13 (as root, or through
# sudo). Further package names may follow, for example gimp for the GIMP checks.
set -eu
packages="build-essential cmake pkg-config libgegl-dev gegl libgtest-dev libbenchmark-dev fonts-dejavu-core binutils"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $packages "$@"
