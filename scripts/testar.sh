#!/usr/bin/env bash
# Builds motor_sim for x86-64 and for 32-bit x86 and runs every test on both;
# then runs every shipped example with both executables, plain and with its
# exports, and compares every file they wrote, byte for byte. Fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh

for build in x64 x86; do
  echo "=== $build: build"
  cmake --preset "$build" >/dev/null
  cmake --build --preset "$build"
  echo "=== $build: tests"
  ctest --preset "$build"
done

# As root every file is readable and writable: the permission cases run again
# as an unprivileged user.
como_nobody="setpriv --reuid=65534 --regid=65534 --clear-groups"
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  if $como_nobody test -x build/x64/motor_sim; then
    echo "=== permission cases as user nobody"
    $como_nobody build/x64/tests/motor_sim_test --gtest_filter='*Permissao*' --gtest_brief=1
  else
    echo "=== permission cases skipped: user nobody cannot reach this checkout"
  fi
fi

echo "=== examples: 64-bit against 32-bit"
bash scripts/comparar_builds.sh build/x64/motor_sim build/x86/motor_sim
echo "=== examples with their exports: 64-bit against 32-bit"
bash scripts/comparar_builds.sh build/x64/motor_sim build/x86/motor_sim --eng --csv
