#!/usr/bin/env bash
# Builds motor_sim and runs it on a shipped example motor, in a scratch copy
# of examples/<name>/ under corridas/, and says where the output went and
# where the program is.
# Usage: bash scripts/exemplo.sh [name]   (default: knsu_tubular); a
# described motor as motores/<name>, run with --motor on its file.
set -euo pipefail
cd "$(dirname "$0")/.."
nome=${1:-knsu_tubular}
[ -d "examples/$nome" ] || { echo "no example examples/$nome; there are: $(ls examples)" >&2; exit 1; }
bash scripts/dependencias.sh
cmake --preset x64 >/dev/null
cmake --build --preset x64 --target motor_sim
d="corridas/$(basename "$nome")-$(date +%Y%m%d-%H%M%S)"
mkdir -p corridas
cp -r "examples/$nome" "$d"
mkdir -p "$d/output" "$d/temp"
argumentos=()
case "$nome" in
  motores/*) argumentos=(--motor "$(cd "$d" && ls | grep -E '[.](ric|txt)$' | head -n 1)") ;;
esac
(cd "$d" && "$OLDPWD/build/x64/motor_sim" "${argumentos[@]}")
echo
echo "output: $(realpath "$d/output")"
ls "$d/output"
echo "o programa: $(realpath build/x64/motor_sim)"
