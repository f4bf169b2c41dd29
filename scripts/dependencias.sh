#!/usr/bin/env bash
# Installs with apt-get what the builds and the tests need, when it is missing:
# the compilers and CMake, GoogleTest and Google Benchmark, SLEEF (for both
# builds), the 32-bit x86 toolchain and libraries, gfortran (the independent
# renderer the format tests compare with), gnuplot (the plotter), clang
# (the fuzzers), expat for both builds (the XML parser the tests read the
# exported .rse with), GNU parallel (the test that spreads a sweep over
# processes the way it is spread over machines), what the Debian packages
# need: dpkg-dev and file (cpack finds the program's library packages with
# dpkg-shlibdeps), the i386 libstdc++6 (else the i386 package would depend on
# the amd64-only multilib copy), man-db and groff-base (the manual page test), lintian (the packages'
# check),
# and for the Python module of the 64-bit build Debian's python3 with its
# headers, pybind11, numpy and pandas, and yaml-cpp (the reader of
# openMotor's .ric files): its development package for the 64-bit build,
# whose headers serve both, and the i386 runtime library for the 32-bit one,
# since Debian's development package cannot be installed for both at once;
# NLopt for both builds (the fit of --calibrar) and Eigen (its covariance),
# openmotor, the peer whose own loader and simulation the .ric files of
# --ric are run through (tests/ric_openmotor_test.py);
# and rocketcea, the independent equilibrium program the recipe tests
# compare with.
# Needs root, or sudo, only when something is missing.
set -euo pipefail

pacotes=(cmake ninja-build g++ g++-multilib gfortran clang libclang-rt-14-dev
         libgtest-dev libgtest-dev:i386 libbenchmark-dev
         libsleef-dev libsleef-dev:i386 linux-libc-dev:i386 gnuplot-nox
         libexpat1-dev libexpat1-dev:i386 parallel
         dpkg-dev file libstdc++6:i386 man-db groff-base lintian
         python3-dev python3-pybind11 python3-numpy python3-pandas
         libyaml-cpp-dev libyaml-cpp0.7:i386 openmotor
         libnlopt-dev libnlopt-dev:i386 libeigen3-dev rocketcea)

faltam=()
for p in "${pacotes[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    faltam+=("$p")
  fi
done
[ ${#faltam[@]} -eq 0 ] && exit 0

echo "instalando: ${faltam[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "faltam pacotes e nao ha root nem sudo: ${faltam[*]}" >&2; exit 1; }
  sudo=sudo
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${faltam[@]}" >/dev/null
