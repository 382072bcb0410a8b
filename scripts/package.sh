#!/usr/bin/env bash
# Builds the Debian packages velmora-client and velmora-server: installs what
# is missing, makes a Release build of the two programs in a folder of its
# own (build-pkg/, or $VLM_PKG_BUILD_DIR; no tests, no benchmarks), packs
# them with cpack into build-pkg/packages/ (or $VLM_PKG_OUT), then unpacks
# and checks them (tests/install/packages.sh).
#
#   bash scripts/package.sh
#   sudo apt install ./build-pkg/packages/velmora-server_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
pkgbuild="${VLM_PKG_BUILD_DIR:-$top/build-pkg}"
out="${VLM_PKG_OUT:-$pkgbuild/packages}"
VLM_BUILD_DIR="$pkgbuild" bash "$top/scripts/build.sh" \
  -DVLM_BUILD_TESTS=OFF -DVLM_BUILD_BENCH=OFF -DVLM_BUILD_FUZZ=OFF
rm -rf "$out"
(cd "$pkgbuild" && cpack -G DEB -B "$out")
rm -rf "$out/_CPack_Packages"
bash "$top/tests/install/packages.sh" "$pkgbuild" "$out"
ls -l "$out"/*.deb
