#!/usr/bin/env bash
# Builds motor_sim, its manual pages and (when python3-pybind11 is there,
# which dependencias.sh installs) the Python module, so that every example of
# the README works afterwards; runs the program on a shipped example motor, in
# a scratch copy of examples/<name>/ under corridas/, and says where the
# output went and where the program and the module are.
# Usage: bash scripts/exemplo.sh [name]   (default: knsu_tubular); a
# described motor as motores/<name>, run with --motor on its file.
set -euo pipefail
cd "$(dirname "$0")/.."
nome=${1:-knsu_tubular}
[ -d "examples/$nome" ] || { echo "no example examples/$nome; there are: $(ls examples)" >&2; exit 1; }
bash scripts/dependencias.sh
cmake --preset x64 >/dev/null
alvos=(motor_sim documentacao)
if cmake --build --preset x64 --target help | grep -q '^motor_sim_python:'; then
  alvos+=(motor_sim_python)
fi
cmake --build --preset x64 --target "${alvos[@]}"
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
if [[ " ${alvos[*]} " == *" motor_sim_python "* ]]; then
  echo "o modulo Python: PYTHONPATH=$(realpath build/x64/python) /usr/bin/python3 -c 'import motor_sim'"
fi
