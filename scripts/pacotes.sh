#!/usr/bin/env bash
# Builds the Debian packages of motor_sim, amd64 from the x64 preset (with
# python3-motor-sim, the Python module, when it is built) and i386
# from the x86 one, into build/pacotes/ (or the folder given), and says where
# they are and what each depends on.
# Usage: bash scripts/pacotes.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
destino=$(realpath -m "${1:-build/pacotes}")
bash scripts/dependencias.sh
mkdir -p "$destino"
debs=()
for build in x64 x86; do
  echo "=== $build"
  cmake --preset "$build" >/dev/null
  # Only what the packages hold: the program, its documentation and, on the
  # 64-bit build when python3-pybind11 is installed, the Python module.
  alvos=(motor_sim documentacao)
  if cmake --build --preset "$build" --target help | grep -q '^motor_sim_python:'; then
    alvos+=(motor_sim_python)
  fi
  cmake --build --preset "$build" --target "${alvos[@]}"
  rm -rf "build/$build/pacote"
  (cd "build/$build" && cpack -B pacote >/dev/null)
  for deb in "build/$build"/pacote/*.deb; do
    # A 32-bit program built against the multilib libstdc++ of /usr/lib32
    # would depend on an amd64-only package; such a package installs nowhere.
    if dpkg-deb -f "$deb" Depends | grep -q 'lib32'; then
      echo "$deb: Depends names a multilib package: $(dpkg-deb -f "$deb" Depends)" >&2
      exit 1
    fi
    cp "$deb" "$destino/"
    debs+=("$destino/$(basename "$deb")")
  done
done
echo
for deb in "${debs[@]}"; do
  echo "$deb"
  echo "    Depends: $(dpkg-deb -f "$deb" Depends)"
  echo "    Recommends: $(dpkg-deb -f "$deb" Recommends)"
done
echo "instale com: sudo apt-get install ${debs[0]} ${debs[1]}  (veja o README, Install)"
