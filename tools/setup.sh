#!/bin/sh
# The main job on a fresh Debian machine: install the build dependencies, build, install the
# filters where GIMP 2.10 and GIMP 3 load GEGL plug-ins, and render the gallery.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
cmake --install build
cmake --build build --target render-gallery
echo "Installed into $(sed -n 's/^SX_PLUGIN_DIR:PATH=//p' build/CMakeCache.txt); gallery in docs/gallery/"
