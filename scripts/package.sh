#!/usr/bin/env bash
# Builds the Debian package build/quadrille_<version>_<arch>.deb: configures for /usr, builds,
# and lets CPack lay out the installation, strip the program and work out its dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build -j "$(nproc)"
(cd build && cpack -G DEB)
