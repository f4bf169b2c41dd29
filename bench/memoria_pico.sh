#!/usr/bin/env bash
# Peak resident memory of whole motor_sim runs of 10^4 and 10^6 steps (the
# shipped tubular motor with a time step so small that the run ends on the
# step limit), and their wall time. Memory must not grow with the number of
# steps: the rows go straight to the file.
# Usage: bash bench/memoria_pico.sh [path to motor_sim]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/x64/motor_sim}")
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
for passos in 10000 1000000; do
  d="$raiz/$passos"
  cp -r examples/knsu_tubular "$d"; mkdir -p "$d/output" "$d/temp"
  # dt (line 13) and max_passos (line 14)
  sed -i "13s/^[^ ]*/1.0E-7/; 14s/^[^ ]*/$passos/" "$d/entrada.txt"
  # A failed run stops the script, with what motor_sim and time wrote.
  (cd "$d" && PATH=/nonexistent /usr/bin/time -f "$passos passos: %M KiB de pico, %e s" "$exe" >/dev/null 2>"$raiz/tempo") ||
    { cat "$raiz/tempo" >&2; echo "a corrida de $passos passos falhou" >&2; exit 1; }
  grep passos "$raiz/tempo"
  echo "   linhas do historico: $(($(wc -l < "$d/output/knsu tubular.txt") - 1))"
done
