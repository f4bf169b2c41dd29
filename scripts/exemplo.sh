#!/usr/bin/env bash
# Builds motor_sim and runs it on a shipped example motor, in a scratch copy
# of examples/<name>/ under corridas/, and says where the output went and
# where the program is.
# Usage: bash scripts/exemplo.sh [name]   (default: knsu_tubular)
set -euo pipefail
cd "$(dirname "$0")/.."
nome=${1:-knsu_tubular}
[ -d "examples/$nome" ] || { echo "no example examples/$nome; there are: $(ls examples)" >&2; exit 1; }
bash scripts/dependencias.sh
cmake --preset x64 >/dev/null
cmake --build --preset x64 --target motor_sim
d="corridas/$nome-$(date +%Y%m%d-%H%M%S)"
mkdir -p corridas
cp -r "examples/$nome" "$d"
mkdir -p "$d/output" "$d/temp"
(cd "$d" && ../../build/x64/motor_sim)
echo
echo "output: $(realpath "$d/output")"
ls "$d/output"
echo "o programa: $(realpath build/x64/motor_sim)"
