#!/usr/bin/env bash
# Builds an older commit (default HEAD) beside the working tree, both presets,
# and compares every example's console and files between the two versions,
# on each build, byte for byte. Usage: bash scripts/comparar_commit.sh [REV]
set -euo pipefail
cd "$(dirname "$0")/.."
rev=$(git rev-parse "${1:-HEAD}")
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
  echo "=== $build: ${rev:0:12} against the working tree"
  bash scripts/comparar_builds.sh "$ref/build/$build/motor_sim" "build/$build/motor_sim"
done
