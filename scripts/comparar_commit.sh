#!/usr/bin/env bash
# Builds an older commit (default HEAD) beside the working tree, both presets,
# and compares between the two versions, on each build, byte for byte: every
# example's console and files, plain and with --eng --csv, and a sweep of
# scripts/dados/varredura_comparacao.txt over each example's motor.
# Usage: bash scripts/comparar_commit.sh [REV]
set -euo pipefail
cd "$(dirname "$0")/.."
rev=$(git rev-parse "${1:-HEAD}")
ref=$(bash scripts/construir_versoes.sh "$rev")
for build in x64 x86; do
  echo "=== $build: ${rev:0:12} against the working tree"
  bash scripts/comparar_builds.sh "$ref/build/$build/motor_sim" "build/$build/motor_sim"
  echo "=== $build: ${rev:0:12} against the working tree, with --eng --csv"
  bash scripts/comparar_builds.sh "$ref/build/$build/motor_sim" "build/$build/motor_sim" --eng --csv
  echo "=== $build: ${rev:0:12} against the working tree, a sweep"
  bash scripts/comparar_builds.sh "$ref/build/$build/motor_sim" "build/$build/motor_sim" \
    --varrer "$PWD/scripts/dados/varredura_comparacao.txt"
done
