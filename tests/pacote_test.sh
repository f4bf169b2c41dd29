#!/usr/bin/env bash
# The Debian package of this build as a user gets it: made once by cpack,
# unpacked with dpkg -x into a scratch root. Checks that it holds the program,
# the manual page and the example motors and nothing else; that the unpacked
# program, with the system's libraries only, runs a shipped example to the
# same bytes as this build's own program; that Depends names the package of
# every library the program loads, and Recommends the plotter; and that the
# manual page renders without a warning and names every option of --ajuda.
# Usage: pacote_test.sh CPACK BUILD_DIR MOTOR_SIM SOURCE_DIR
set -euo pipefail
cpack=$1; build=$2; exe=$3; fonte=$4
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
falhas=0
falha() { echo "FALHA: $*"; falhas=1; }

versao=$("$exe" --versao); versao=${versao#motor_sim }
arq=$(dpkg --print-architecture)
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$raiz/pacote" >"$raiz/cpack.txt" 2>&1; then
  cat "$raiz/cpack.txt"; exit 1
fi
deb="$raiz/pacote/motor-sim_${versao}_${arq}.deb"
[ -f "$deb" ] || { echo "FALHA: sem $(basename "$deb"); cpack fez: $(ls "$raiz/pacote")"; exit 1; }

# --- the files, where Debian expects them
dpkg -x "$deb" "$raiz/raiz"
u="$raiz/raiz/usr"
[ -x "$u/bin/motor_sim" ] || falha "usr/bin/motor_sim ausente ou nao executavel"
pagina="$u/share/man/man1/motor_sim.1.gz"
[ -f "$pagina" ] || pagina="$u/share/man/man1/motor_sim.1"
[ -f "$pagina" ] || falha "usr/share/man/man1/motor_sim.1(.gz) ausente"
diff -r "$fonte/examples" "$u/share/motor_sim/examples" >/dev/null ||
  falha "usr/share/motor_sim/examples difere de examples/"
estranhos=$(cd "$raiz/raiz" && find . ! -type d | grep -v -x -e ./usr/bin/motor_sim \
  -e './usr/share/man/man1/motor_sim\.1\(\.gz\)\?' -e './usr/share/motor_sim/examples/.*' || true)
[ -z "$estranhos" ] || falha "arquivos que nao sao do pacote: $estranhos"
if readelf -d "$u/bin/motor_sim" | grep -q -e RPATH -e RUNPATH; then
  falha "o programa instalado traz RPATH/RUNPATH"
fi

# --- the shipped example, run by the unpacked program and by this build's.
# No plotter on PATH: only the program's own files are compared.
for lado in pacote build; do
  d="$raiz/corrida-$lado"
  cp -r "$u/share/motor_sim/examples/knsu_tubular" "$d"
  mkdir "$d/output"
  programa=$u/bin/motor_sim; [ $lado = build ] && programa=$exe
  status=0
  (cd "$d" && env -u LD_LIBRARY_PATH PATH=/nonexistent "$programa" >console.txt 2>erros.txt) || status=$?
  echo "$status" >"$d/status.txt"
done
[ "$(cat "$raiz/corrida-pacote/status.txt")" = 0 ] ||
  falha "o programa do pacote terminou com $(cat "$raiz/corrida-pacote/status.txt"): $(cat "$raiz/corrida-pacote/erros.txt")"
[ -s "$raiz/corrida-pacote/output/knsu tubular_resultados.txt" ] || falha "a corrida do pacote nao escreveu o relatorio"
diff -r "$raiz/corrida-pacote" "$raiz/corrida-build" >/dev/null ||
  falha "a corrida do pacote difere da do build: $(diff -rq "$raiz/corrida-pacote" "$raiz/corrida-build" | head -3)"

# --- the control fields
campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = motor-sim ] || falha "Package: $(campo Package)"
[ "$(campo Version)" = "$versao" ] || falha "Version: $(campo Version), o programa diz $versao"
[ "$(campo Architecture)" = "$arq" ] || falha "Architecture: $(campo Architecture)"
[ "$(campo Section)" = science ] || falha "Section: $(campo Section)"
[ -n "$(campo Maintainer)" ] || falha "sem Maintainer"
[ "$(campo Description | wc -l)" -gt 5 ] || falha "Description sem texto longo"
depends=$(campo Depends)
nomeia() { [[ ", $1," == *", $2"[\ ,]* ]]; }
for p in libsleef3 libc6; do
  nomeia "$depends" "$p" || falha "Depends nao nomeia $p: $depends"
done
# Every library the unpacked program loads comes from a package that Depends
# names. dpkg knows a file by the path it shipped, with or without /usr.
pacote_do_arquivo() {
  local f=$1 outro
  case $f in /usr/*) outro=${f#/usr} ;; *) outro=/usr$f ;; esac
  { dpkg-query -S "$f" 2>/dev/null || dpkg-query -S "$outro" 2>/dev/null || true; } | head -n 1 | cut -d: -f1
}
while read -r biblioteca caminho; do
  p=$(pacote_do_arquivo "$caminho")
  if [ -z "$p" ]; then falha "$biblioteca ($caminho) nao e de nenhum pacote"; continue; fi
  nomeia "$depends" "$p" || falha "Depends nao nomeia $p, de $biblioteca: $depends"
done < <(env -u LD_LIBRARY_PATH ldd "$u/bin/motor_sim" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
[[ "$(campo Recommends)" == *gnuplot* ]] || falha "Recommends nao nomeia gnuplot: $(campo Recommends)"

# --- the manual page
avisos=$(zcat -f "$pagina" | groff -k -man -Tutf8 -ww -z 2>&1 || true)
[ -z "$avisos" ] || falha "groff avisa sobre a pagina: $avisos"
avisos=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$pagina" 2>&1 >"$raiz/man.txt" || true)
[ -z "$avisos" ] || falha "man avisa sobre a pagina: $avisos"
grep -q '^NOME' "$raiz/man.txt" && grep -q 'motor_sim - ' "$raiz/man.txt" || falha "man nao mostra a pagina"
for opcao in $("$exe" --ajuda | grep -o -e '--[a-z][a-z-]*' | sort -u); do
  grep -q -e "$opcao" "$raiz/man.txt" || falha "a pagina de manual nao fala de $opcao"
done

[ $falhas = 0 ] && echo "pacote $(basename "$deb"): Depends: $depends"
exit $falhas
