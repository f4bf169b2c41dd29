#!/usr/bin/env bash
# Mutation run over the rules of the time loop, the grain, the report and the
# input files: applies each change of a list (scripts/mutantes.txt), one at a
# time, to a scratch copy of the tree, rebuilds the 64-bit preset there and
# runs the whole test suite. A change that some test notices is "morto"; one
# that passes every test "sobreviveu", a rule a regression could break unseen.
#
# Usage: bash scripts/mutantes.sh [--textos] [-l LIST] [N ...]
#   --textos only check that every text occurs exactly once in its file of
#            the working tree: no copy, no build, no test (the test suite runs
#            this, so that a list left behind by a change of the code fails)
#   -l LIST  the list to apply (default scripts/mutantes.txt)
#   N ...    only the mutations with these numbers (as the run prints them)
# The copy lives in build/mutantes/ (MUTANTES_COPIA overrides it) and is made
# afresh on every run from the working tree, uncommitted changes included.
#
# The list: one mutation per line, three fields separated by "@@": the file
# (relative to the top of the tree), the exact text, its replacement. Blanks
# around each field are dropped; "\n" in a text or a replacement stands for a
# line break, so that a text can take the lines around it as context. The
# text must occur exactly once in its file. A line starting with "#" is a
# comment; the first line of a block of comments names the mutations below
# it, and a name starting with
# "equivalente" marks a change that no file or message can show, so that its
# survival does not fail the run.
#
# The suite run on each mutation leaves out the test that checks the texts,
# which any mutation would fail.
#
# Exit status: 0 when every mutation was applied and none survived except the
# equivalent ones (with --textos: when every text was found once); 1 otherwise.
set -euo pipefail
shopt -s extglob
export LC_ALL=C
cd "$(dirname "$0")/.."
raiz=$PWD

so_textos=""
if [ "${1:-}" = "--textos" ]; then
  so_textos=1
  shift
fi
lista=scripts/mutantes.txt
if [ "${1:-}" = "-l" ]; then
  lista=$2
  shift 2
fi
declare -A escolhidas=()
for n in "$@"; do escolhidas[$n]=1; done

copia=${MUTANTES_COPIA:-$raiz/build/mutantes}
jobs=$(nproc 2>/dev/null || echo 4)

aparar() {
  local s=$1
  s=${s##+([[:space:]])}
  s=${s%%+([[:space:]])}
  printf '%s' "$s"
}

# The file's bytes, trailing line breaks included.
ler() {
  local c
  c=$(cat -- "$1"; printf x)
  printf '%s' "${c%x}"
}

if [ -n "$so_textos" ]; then
  copia=$raiz
else
  echo "=== copia da arvore em $copia"
  rm -rf "$copia"
  mkdir -p "$copia"
  tar -C "$raiz" --exclude=./build --exclude=./.git --exclude=./corridas -cf - . |
    tar -C "$copia" -xf -
fi

compilar() {
  (cd "$copia" && cmake --build --preset x64) >"$copia/compilacao.log" 2>&1
}
testar() {
  (cd "$copia" && ctest --preset x64 -j "$jobs" --timeout 300 --stop-on-failure \
    -E '^mutantes_textos$') \
    >"$copia/testes.log" 2>&1
}
# The first tests that failed, as ctest lists them at its end.
falhas() {
  sed -n '/The following tests FAILED:/,$p' "$copia/testes.log" |
    sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*/\1/p' | head -3 | paste -sd ' ' -
}

if [ -z "$so_textos" ]; then
  echo "=== arvore sem mutacao: compilacao e testes"
  (cd "$copia" && cmake --preset x64) >"$copia/configuracao.log" 2>&1 ||
    { cat "$copia/configuracao.log"; exit 1; }
  compilar || { tail -40 "$copia/compilacao.log"; exit 1; }
  if ! testar; then
    tail -40 "$copia/testes.log"
    echo "os testes falham sem mutacao alguma: nada a medir" >&2
    exit 1
  fi
fi

numero=0
total=0
sobreviventes=0
equivalentes=0
invalidas=0
nome=""
em_comentario=""
nl=$'\n'
while IFS= read -r linha || [ -n "$linha" ]; do
  case "$linha" in
    \#*)
      [ -n "$em_comentario" ] || nome=$(aparar "${linha#\#}")
      em_comentario=1
      continue ;;
    *([[:space:]])) em_comentario=""; continue ;;
  esac
  em_comentario=""
  numero=$((numero + 1))
  if [ ${#escolhidas[@]} -gt 0 ] && [ -z "${escolhidas[$numero]:-}" ]; then continue; fi
  total=$((total + 1))
  rotulo="$numero ($nome)"

  campos=${linha//"@@"/$'\x1f'}
  IFS=$'\x1f' read -r -a partes <<<"$campos"
  if [ "${#partes[@]}" -lt 2 ] || [ "${#partes[@]}" -gt 3 ]; then
    echo "$rotulo: invalida: a linha precisa de tres campos separados por @@"
    invalidas=$((invalidas + 1))
    continue
  fi
  arquivo=$(aparar "${partes[0]}")
  texto=$(aparar "${partes[1]}")
  troca=$(aparar "${partes[2]:-}")
  texto=${texto//'\n'/$nl}
  troca=${troca//'\n'/$nl}
  alvo="$copia/$arquivo"
  if [ ! -f "$alvo" ]; then
    echo "$rotulo: invalida: $arquivo nao existe"
    invalidas=$((invalidas + 1))
    continue
  fi
  if [ -z "$texto" ]; then
    echo "$rotulo: invalida: texto vazio"
    invalidas=$((invalidas + 1))
    continue
  fi
  original=$(ler "$alvo")
  sem=${original//"$texto"/}
  vezes=$(( (${#original} - ${#sem}) / ${#texto} ))
  if [ "$vezes" -ne 1 ]; then
    echo "$rotulo: invalida: o texto aparece $vezes vezes em $arquivo (deve aparecer uma)"
    invalidas=$((invalidas + 1))
    continue
  fi
  [ -z "$so_textos" ] || continue

  printf '%s' "${original/"$texto"/"$troca"}" >"$alvo"
  if ! compilar; then
    echo "$rotulo: invalida: nao compila ($arquivo)"
    invalidas=$((invalidas + 1))
  elif testar; then
    if [[ $nome == equivalente* ]]; then
      echo "$rotulo: sobreviveu (equivalente)"
      equivalentes=$((equivalentes + 1))
    else
      echo "$rotulo: sobreviveu"
    fi
    sobreviventes=$((sobreviventes + 1))
  else
    echo "$rotulo: morto por $(falhas)"
  fi
  # Written anew, so the next build sees the file as changed.
  printf '%s' "$original" >"$alvo"
done <"$lista"

if [ -n "$so_textos" ]; then
  echo "=== $total textos de mutacao; $invalidas invalidas"
  [ "$invalidas" -eq 0 ]
  exit
fi
echo "=== $sobreviventes de $total sobreviveram ($equivalentes equivalentes); $invalidas invalidas"
[ $((sobreviventes - equivalentes)) -eq 0 ] && [ "$invalidas" -eq 0 ]
