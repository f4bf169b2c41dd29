#!/usr/bin/env bash
# Runs every example of examples/ with two motor_sim executables and compares
# the console and every file written under output/, byte for byte. The
# plotter is left out (no gnuplot on PATH) so only our own files are compared.
# Arguments after the two executables are given to both (e.g. --eng --csv).
set -euo pipefail
cd "$(dirname "$0")/.."
a=$(realpath "$1"); b=$(realpath "$2")
shift 2
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
falhas=0
# The described motors of examples/motores/ (each folder holds one motor file
# or .ric, run with --motor) are compared too when both executables know the
# option (an older commit's does not), and not in a sweep, whose file names
# the fields of entrada.txt.
motores=()
case " $* " in *" --varrer "*) varre=1 ;; *) varre=0 ;; esac
if [ $varre = 0 ] && "$a" --ajuda | grep -q -- '--motor' && "$b" --ajuda | grep -q -- '--motor'; then
  motores=(examples/motores/*/)
fi
for ex in examples/*/ "${motores[@]}"; do
  nome=$(basename "$ex")
  [ "$nome" = motores ] && continue
  argumentos=()
  case "$ex" in
    examples/motores/*) argumentos=(--motor "$(cd "$ex" && ls | grep -E '[.](ric|txt)$' | head -n 1)") ;;
  esac
  for lado in a b; do
    d="$raiz/$nome-$lado"
    cp -r "$ex" "$d"; mkdir -p "$d/output" "$d/temp"
    exe=$a; [ $lado = b ] && exe=$b
    (cd "$d" && PATH=/nonexistent "$exe" "${argumentos[@]}" "$@" >console.txt 2>/dev/null) || { echo "$nome: $exe failed"; falhas=1; }
  done
  if diff -r "$raiz/$nome-a" "$raiz/$nome-b" >/dev/null; then
    echo "$nome: identical ($(ls "$raiz/$nome-a/output" | wc -l) files)"
  else
    # head closes the pipe early: diff's SIGPIPE must not end the comparison
    # of the examples after this one.
    echo "$nome: DIFFERENT"; diff -r "$raiz/$nome-a" "$raiz/$nome-b" | head -5 || true; falhas=1
  fi
done
exit $falhas
