#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $VLM_BUILD_DIR).
# Arguments go to cmake's configure step, e.g. -DVLM_BUILD_BENCH=OFF. The tree
# is configured again whenever they differ from the last configure, so a
# changed option is applied; otherwise only the build runs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${VLM_BUILD_DIR:-$top/build}"
stamp="$build/vlm-configure-args"
# The prefix of the Debian packages, so that this build can be packaged
# (scripts/package.sh, the package test).
args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr "$@")
wanted=$(printf '%q ' "${args[@]}")
if [ ! -f "$build/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  cmake -S "$top" -B "$build" "${args[@]}"
  printf '%s' "$wanted" >"$stamp"
fi
cmake --build "$build" --parallel "$(nproc)"
