#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, runs ctest.
# In CI the fuzz targets also run, each for a bounded time, before ctest.
# In CI, and locally with VLM_SANITIZE=1, the tests are then built a second
# time with AddressSanitizer and UndefinedBehaviorSanitizer (build folder
# $VLM_BUILD_DIR-asan, or $VLM_ASAN_BUILD_DIR) and run there; tests labelled
# no-sanitizer are left out (see cmake/VlmTesting.cmake for why).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
if [ -n "${CI:-}" ]; then
  bash "$top/scripts/fuzz.sh"
fi
build="${VLM_BUILD_DIR:-$top/build}"
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

if [ -n "${CI:-}" ] || [ "${VLM_SANITIZE:-0}" = 1 ]; then
  asan="${VLM_ASAN_BUILD_DIR:-$build-asan}"
  echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer: $asan"
  # -O1 and line tables only: a quicker instrumented build, stacks with file:line.
  VLM_BUILD_DIR="$asan" bash "$top/scripts/build.sh" -DVLM_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVLM_BUILD_TESTS=ON -DVLM_BUILD_BENCH=OFF -DVLM_BUILD_FUZZ=OFF
  # The sanitizer options are part of the tests' environment in that folder.
  (cd "$asan" && ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 -LE no-sanitizer)
fi
