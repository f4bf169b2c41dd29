#!/usr/bin/env bash
# Whole-process times of an older commit against the working tree, both
# presets, in interleaved rounds, and a byte-for-byte check of every file of
# every run between the two versions and the two builds.
#
# Usage: bash bench/comparar_versoes.sh OLD_COMMIT [ROUNDS]   (ROUNDS >= 5, default 5)
#
# Figures (each the median and range over the rounds of the wall time, and of
# the ratio new/old taken round by round):
#   passos_1e6    the shipped tubular motor at dt 1e-7, ending on 10^6 steps
#   passos_1e5    the same at dt 1e-6, 10^5 steps
#   frente_3e-5   the activation-front example at dt 3e-5 (33 334 cells), no frames
#   frente_freq1  the activation-front example with a frame every step
#   plotador      the shipped tubular example with the real gnuplot (wall time)
#   exemplos      every example of examples/, one after the other
# and the peak memory of the step runs. The runs without the real plotter get
# a stand-in at ./gnuplot/gnuplot that copies the frame files of ./temp/ when
# it is given the animation script, so the frames are compared too. With the
# real plotter the images carry the time of the run and are left out of the
# comparison; every other file is compared.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: bash bench/comparar_versoes.sh OLD_COMMIT [ROUNDS]" >&2; exit 2; }
rev=$(git rev-parse "$1^{commit}")
rodadas=${2:-5}
[ "$rodadas" -ge 5 ] || { echo "at least 5 rounds" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
command -v gnuplot >/dev/null || { echo "needs gnuplot on PATH for the plotter figure" >&2; exit 1; }

# --- builds: the old commit beside the tree, and the tree.
ref=$(bash scripts/construir_versoes.sh "$rev")
declare -A exe=(
  [velho-x64]=$(realpath "$ref/build/x64/motor_sim") [novo-x64]=$(realpath build/x64/motor_sim)
  [velho-x86]=$(realpath "$ref/build/x86/motor_sim") [novo-x86]=$(realpath build/x86/motor_sim))

raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
falhas=0

# --- the cases: a working directory from an example, with lines of entrada.txt changed.
preparar() {  # dir example [line value]...
  local d=$1 ex=$2; shift 2
  rm -rf "$d"; cp -r "examples/$ex" "$d"; mkdir -p "$d/output" "$d/temp"
  while [ $# -ge 2 ]; do sed -i "$1s/^[^ ]*/$2/" "$d/entrada.txt"; shift 2; done
}
falso_plotador() {
  mkdir -p "$1/gnuplot"
  printf '#!/bin/sh\ncase "$1" in *plot_gif.gnu) mkdir -p quadros && cp temp/*.txt quadros/ ;; esac\n' \
    > "$1/gnuplot/gnuplot"
  chmod +x "$1/gnuplot/gnuplot"
}
# entrada.txt: line 7 freq, 13 dt, 14 max_passos
caso() {  # name dir: prepares the case in dir
  case $1 in
    passos_1e6) preparar "$2" knsu_tubular 13 1.0E-7 14 1000000; falso_plotador "$2" ;;
    passos_1e5) preparar "$2" knsu_tubular 13 1.0E-6 14 100000; falso_plotador "$2" ;;
    frente_3e-5) preparar "$2" knsu_frente_ativacao 7 0 13 3.0E-5; falso_plotador "$2" ;;
    frente_freq1) preparar "$2" knsu_frente_ativacao 7 1; falso_plotador "$2" ;;
    plotador) preparar "$2" knsu_tubular ;;
  esac
}
casos=(passos_1e6 passos_1e5 frente_3e-5 frente_freq1 plotador)
exemplos=$(cd examples && ls | grep -vx motores)

# Runs one executable on a prepared directory; prints "seconds peak_KiB".
rodar() {  # exe dir
  local inicio fim
  inicio=$EPOCHREALTIME
  local status=0
  (cd "$2" && /usr/bin/time -f "%M" -o ../tempo.txt "$1" >console.txt 2>erro.txt) || status=$?
  fim=$EPOCHREALTIME
  [ $status -eq 0 ] || echo "$1 in $2: exit status $status" >&2
  echo "$(awk -v a="$inicio" -v b="$fim" 'BEGIN { printf "%.4f", b - a }') $(tail -1 "$(dirname "$2")/tempo.txt")"
}
# What a run leaves that must not change: everything but the stand-in and,
# with the real plotter, the images.
limpar_para_comparar() {
  rm -rf "$1/gnuplot"
  find "$1" \( -name '*.png' -o -name '*.gif' \) -delete
}
# Compares the run in $2 with the reference kept for the case; the first run
# of a case becomes its reference.
conferir() {  # case dir label
  limpar_para_comparar "$2"
  local refd="$raiz/ref-$1"
  if [ ! -d "$refd" ]; then mv "$2" "$refd"; return; fi
  if ! diff -r -q "$refd" "$2" >"$raiz/diff.txt"; then
    echo "DIFFERENT: $1 ($3)"; head -5 "$raiz/diff.txt"; falhas=1
  fi
  rm -rf "$2"
}

registrar() {  # figure build version seconds
  echo "$1 $2 $3 $4" >>"$raiz/tempos.txt"
}

for ((r = 1; r <= rodadas; r++)); do
  echo "round $r of $rodadas" >&2
  # Alternate which version goes first, so that neither always runs on a warm
  # or a cold machine.
  if ((r % 2)); then ordem=(velho novo); else ordem=(novo velho); fi
  for build in x64 x86; do
    for c in "${casos[@]}"; do
      for v in "${ordem[@]}"; do
        d="$raiz/run/$c"; mkdir -p "$raiz/run"
        caso "$c" "$d"
        read -r s kib < <(rodar "${exe[$v-$build]}" "$d")
        registrar "$c" "$build" "$v" "$s"
        case $c in passos_*) registrar "pico_KiB_$c" "$build" "$v" "$kib" ;; esac
        conferir "$c" "$d" "$v $build round $r"
      done
    done
    for v in "${ordem[@]}"; do
      total=0
      for ex in $exemplos; do
        d="$raiz/run/ex-$ex"; preparar "$d" "$ex"; falso_plotador "$d"
        read -r s _ < <(rodar "${exe[$v-$build]}" "$d")
        total=$(awk -v a="$total" -v b="$s" 'BEGIN { printf "%.4f", a + b }')
        conferir "ex-$ex" "$d" "$v $build round $r"
      done
      registrar exemplos "$build" "$v" "$total"
    done
  done
done

# --- the figures: median (min-max) of each version and of the ratio new/old.
echo
echo "${rev:0:12} (old) against the working tree (new), $rodadas rounds; times in s, peaks in KiB"
printf '%-22s %-4s %-26s %-26s %s\n' figure build old new new/old
awk '
  { v[$1 " " $2 " " $3] = v[$1 " " $2 " " $3] " " $4; if (!($1 " " $2 in visto)) { visto[$1 " " $2]; ordem[++n] = $1 " " $2 } }
  function resumo(lista,   a, k, m, i, j, t, med) {
    m = split(lista, a, " ")
    for (i = 2; i <= m; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
    med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
    return sprintf("%.3f (%.3f-%.3f)", med, a[1], a[m])
  }
  END {
    for (k = 1; k <= n; k++) {
      split(ordem[k], f, " ")
      split(v[ordem[k] " velho"], a, " "); split(v[ordem[k] " novo"], b, " ")
      razao = ""
      for (i = 1; i in a && i in b; i++) razao = razao " " (a[i] > 0 ? b[i] / a[i] : 0)
      printf "%-22s %-4s %-26s %-26s %s\n", f[1], f[2], resumo(v[ordem[k] " velho"]), resumo(v[ordem[k] " novo"]), resumo(razao)
    }
  }' "$raiz/tempos.txt"

echo
if [ -x build/x64/bench/registro_bench ] || cmake --build --preset x64 --target registro_bench >/dev/null 2>&1; then
  echo "a time-history row against its 13 bare to_chars calls (x64, median of 15 repetitions):"
  build/x64/bench/registro_bench --benchmark_repetitions=15 --benchmark_report_aggregates_only=true \
    2>/dev/null | awk '/_median/ { t[$1] = $2 } END {
      l = t["BM_LinhaHistorico_median"]; c = t["BM_ToCharsDos13Reais_median"]
      printf "  row %s ns, 13 to_chars %s ns, ratio %.2f\n", l, c, (c > 0 ? l / c : 0) }'
fi

echo
if [ $falhas -eq 0 ]; then
  echo "every file of every run identical between the versions and the builds"
else
  echo "FILES DIFFER"
fi
exit $falhas
