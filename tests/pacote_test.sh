#!/usr/bin/env bash
# The Debian packages of this build as a user gets them: made once by cpack,
# unpacked with dpkg -x into a scratch root. Checks that motor-sim holds the
# program, its two manual pages, the example motors and its documentation
# (the README, the examples' index, the changelog of this version and the
# copyright file) and nothing else; that the unpacked program, with the
# system's libraries only, runs a shipped example to the same bytes as this
# build's own program; that Depends names the package of every library the
# program loads, and Recommends the plotter; that the manual pages render
# without a warning, the first naming every option of --ajuda, the second
# every preset of --propelentes and every unit and English name the motor
# file's reader takes. When the
# build made the Python module, python3-motor-sim holds the module, its type
# stubs and its own changelog and copyright, depends on motor-sim of the same version, on
# numpy, pandas and the package of every library the module loads, and the
# unpacked module runs a shipped example to the bits of this build's.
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
pagina5="$u/share/man/man5/motor_sim.5.gz"
[ -f "$pagina5" ] || falha "usr/share/man/man5/motor_sim.5.gz ausente"
doc="$u/share/doc/motor-sim"
zcat "$doc/README.md.gz" 2>/dev/null | cmp -s - "$fonte/README.md" || falha "$doc/README.md.gz difere do README.md"
cmp -s "$doc/exemplos.md" "$fonte/doc/exemplos.md" || falha "$doc/exemplos.md difere de doc/exemplos.md"
for d in $(ls "$fonte/examples" "$fonte/examples/motores" | grep -v -e : -e '^motores$' -e '^$'); do
  grep -q "\`\(motores/\)\?$d\`" "$doc/exemplos.md" || falha "o indice dos exemplos nao fala de $d"
done
head -n 1 "$doc/copyright" 2>/dev/null | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  falha "$doc/copyright ausente ou fora do formato de copyright do Debian"
versao_changelog() { zcat "$1" | dpkg-parsechangelog -l - -S Version 2>/dev/null; }
[ "$(versao_changelog "$doc/changelog.gz")" = "$versao" ] ||
  falha "changelog.gz sem a versao $versao no topo: $(versao_changelog "$doc/changelog.gz")"
estranhos=$(cd "$raiz/raiz" && find . ! -type d | grep -v -x -e ./usr/bin/motor_sim \
  -e './usr/share/man/man1/motor_sim\.1\(\.gz\)\?' -e './usr/share/man/man5/motor_sim\.5\.gz' \
  -e './usr/share/motor_sim/examples/.*' \
  -e './usr/share/doc/motor-sim/\(README\.md\.gz\|exemplos\.md\|changelog\.gz\|copyright\)' || true)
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

# --- the manual pages
for p in "$pagina" "$pagina5"; do
  avisos=$(zcat -f "$p" | groff -k -t -man -Tutf8 -ww -z 2>&1 || true)
  [ -z "$avisos" ] || falha "groff avisa sobre $(basename "$p"): $avisos"
  avisos=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$p" 2>&1 >"$raiz/man.txt" || true)
  [ -z "$avisos" ] || falha "man avisa sobre $(basename "$p"): $avisos"
  grep -q '^NOME' "$raiz/man.txt" && grep -q 'motor_sim - ' "$raiz/man.txt" ||
    falha "man nao mostra $(basename "$p")"
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$pagina5" >"$raiz/man5.txt" 2>/dev/null
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$pagina" >"$raiz/man.txt" 2>/dev/null
while read -r nome; do
  grep -q -F -- "$nome" "$raiz/man5.txt" || falha "motor_sim.5 nao fala do propelente $nome"
done < <("$exe" --propelentes | sed -n 's/^nome = //p')
# Every unit and every name of the peer's of the motor file's reader, as its
# two tables hold them.
while read -r nome; do
  grep -q -F -- "$nome" "$raiz/man5.txt" || falha "motor_sim.5 nao fala de $nome"
done < <(grep -o -e '{Grandeza::[a-z_]*, "[^"]\+"' -e '{Secao::[a-z]*, "[^"]\+"' \
           "$fonte/src/input/motor_arquivo.cpp" | cut -d'"' -f2 | sort -u)
for opcao in $("$exe" --ajuda | grep -o -e '--[a-z][a-z-]*' | sort -u); do
  grep -q -e "$opcao" "$raiz/man.txt" || falha "a pagina de manual nao fala de $opcao"
done

# --- the Python module's package, when this build made the module
debpy="$raiz/pacote/python3-motor-sim_${versao}_${arq}.deb"
if ls "$build"/python/motor_sim.cpython-*.so >/dev/null 2>&1; then
  if [ ! -f "$debpy" ]; then
    falha "o modulo foi construido e nao ha $(basename "$debpy"); cpack fez: $(ls "$raiz/pacote")"
  else
    campopy() { dpkg-deb -f "$debpy" "$1"; }
    [ "$(campopy Section)" = python ] || falha "python3-motor-sim Section: $(campopy Section)"
    [ "$(campopy Architecture)" = "$arq" ] || falha "python3-motor-sim Architecture: $(campopy Architecture)"
    dpy=$(campopy Depends)
    [[ ", $dpy," == *", motor-sim (= $versao),"* ]] || falha "python3-motor-sim nao depende de motor-sim (= $versao): $dpy"
    for p in python3 python3-numpy python3-pandas; do
      nomeia "$dpy" "$p" || falha "python3-motor-sim nao depende de $p: $dpy"
    done
    dpkg -x "$debpy" "$raiz/raiz"
    so=$(ls "$u"/lib/python3/dist-packages/motor_sim.cpython-*.so 2>/dev/null | head -n 1)
    [ -n "$so" ] || falha "python3-motor-sim sem usr/lib/python3/dist-packages/motor_sim.cpython-*.so"
    for f in changelog.gz copyright; do
      cmp -s "$u/share/doc/python3-motor-sim/$f" "$doc/$f" || falha "python3-motor-sim sem $f igual ao de motor-sim"
    done
    estranhos=$(dpkg-deb -c "$debpy" | awk '$1 !~ /^d/ { print $6 }' | grep -v -x \
      -e './usr/lib/python3/dist-packages/motor_sim\.cpython-[^/]*\.so' \
      -e './usr/lib/python3/dist-packages/motor_sim\.pyi' \
      -e './usr/share/doc/python3-motor-sim/\(changelog\.gz\|copyright\)' || true)
    [ -z "$estranhos" ] || falha "arquivos que nao sao do pacote python3-motor-sim: $estranhos"
    if [ -n "$so" ]; then
      while read -r biblioteca caminho; do
        p=$(pacote_do_arquivo "$caminho")
        [ -z "$p" ] && case $biblioteca in libpython*) continue ;; esac
        if [ -z "$p" ]; then falha "$biblioteca ($caminho) nao e de nenhum pacote"; continue; fi
        nomeia "$dpy" "$p" || [ "$p" = "$(dpkg-query -S /usr/bin/python3 | cut -d: -f1)" ] ||
          falha "python3-motor-sim nao depende de $p, de $biblioteca: $dpy"
      done < <(env -u LD_LIBRARY_PATH ldd "$so" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
      # The unpacked module and this build's, on a shipped example: the same bits.
      figuras() {
        env -u LD_LIBRARY_PATH PYTHONPATH="$1" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c '
import os, sys, motor_sim
r = motor_sim.simular(sys.argv[1])
print(os.path.realpath(motor_sim.__file__).startswith(os.path.realpath(sys.argv[2])), r.designacao, repr(r.figuras["impulso_total"]), repr(float(r["F_N"].sum())))
' "$fonte/examples/knsu_tubular/entrada.txt" "$1" 2>&1
      }
      do_pacote=$(figuras "$u/lib/python3/dist-packages")
      do_build=$(figuras "$build/python")
      [[ "$do_pacote" == True\ * ]] || falha "o modulo do pacote nao carrega: $do_pacote"
      [ "${do_pacote#True }" = "${do_build#True }" ] || falha "o modulo do pacote da $do_pacote, o do build $do_build"
    fi
  fi
elif [ -f "$debpy" ]; then
  falha "$(basename "$debpy") sem o modulo construido"
fi

# --- Debian's own checker: no error and no warning on either package (its
# informational tags are listed in the README, Install).
if command -v lintian >/dev/null; then
  tags=$(lintian --fail-on none "$deb" ${debpy:+$(ls "$debpy" 2>/dev/null)} 2>&1 | grep -e '^E:' -e '^W:' || true)
  [ -z "$tags" ] || falha "lintian: $tags"
else
  echo "lintian nao instalado: os pacotes nao foram verificados por ele"
fi

[ $falhas = 0 ] && echo "pacote $(basename "$deb"): Depends: $depends" &&
  { [ ! -f "$debpy" ] || echo "pacote $(basename "$debpy"): Depends: $(dpkg-deb -f "$debpy" Depends)"; }
exit $falhas
