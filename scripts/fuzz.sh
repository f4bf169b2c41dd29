#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number
# of seconds (default 20) on its corpus in fuzz/corpus/; new inputs go to a
# scratch copy, so the committed corpus changes only by hand. The targets are
# the files fuzz/NAME_fuzz.cpp, as for the builds (fuzz/alvos.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-20}
bash scripts/dependencias.sh
alvos=()
for fonte in fuzz/*_fuzz.cpp; do
  nome=$(basename "$fonte" .cpp)
  alvos+=("${nome%_fuzz}")
done
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMOTOR_SIM_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build/fuzz --target "${alvos[@]/%/_fuzz}"
for alvo in "${alvos[@]}"; do
  trabalho=$(mktemp -d)
  # A new target may start with no corpus of its own.
  if [ -d "fuzz/corpus/$alvo" ]; then cp -r "fuzz/corpus/$alvo/." "$trabalho/"; fi
  echo "=== fuzz $alvo: ${segundos}s"
  build/fuzz/fuzz/${alvo}_fuzz -max_total_time="$segundos" -max_len=65536 -print_final_stats=1 "$trabalho" 2>&1 | tail -4
  rm -rf "$trabalho"
done
