#!/usr/bin/env bash
# Builds motor_sim for x86-64 and for 32-bit x86 and runs every test on both;
# then runs every shipped example with both executables, plain and with its
# exports, and compares every file they wrote, byte for byte; and the CSV of
# a few recipes' equilibrium, the same way. Fails when anything fails.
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
echo "=== recipes' equilibrium: 64-bit against 32-bit"
for receita in "KNO3 65, sorbitol 35" "KNO3 65, sacarose 35" "KNO3 75, carvao 15, enxofre 10" \
               "AP 68, HTPB 14, Al 18" "KNO3 90, sorbitol 10"; do
  for b in x64 x86; do
    build/$b/motor_sim --equilibrio "$receita" --pressao 1.5bar:200bar:12 --razao-areas 8 --csv \
      > "build/equilibrio_$b.csv"
  done
  cmp -s build/equilibrio_x64.csv build/equilibrio_x86.csv ||
    { echo "$receita: the builds differ"; exit 1; }
  echo "$receita: identical"
done
