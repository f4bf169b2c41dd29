#!/usr/bin/env bash
# Builds motor_sim of an older commit beside the working tree, in
# build/ref-<first 12 hex digits>/ (extracted once, rebuilt as needed), and
# motor_sim of the tree, both presets. Prints the folder of the older build.
# Usage: bash scripts/construir_versoes.sh REV
set -euo pipefail
cd "$(dirname "$0")/.."
rev=$(git rev-parse "$1^{commit}")
ref="build/ref-${rev:0:12}"
if [ ! -d "$ref/src" ]; then
  rm -rf "$ref"; mkdir -p "$ref"
  git archive "$rev" | tar -x -C "$ref"
fi
for build in x64 x86; do
  (cd "$ref" && cmake --preset "$build" -DBUILD_TESTING=OFF >/dev/null &&
     cmake --build --preset "$build" --target motor_sim >/dev/null)
  cmake --preset "$build" >/dev/null
  cmake --build --preset "$build" --target motor_sim >/dev/null
done
echo "$ref"
