#!/usr/bin/env bash
# Builds the library, the executable and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report stops the program) and runs every
# test and every shipped example under them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependencias.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
for ex in examples/*/; do
  d="$raiz/$(basename "$ex")"
  cp -r "$ex" "$d"; mkdir -p "$d/output" "$d/temp"
  (cd "$d" && "$OLDPWD/build/asan/motor_sim" >/dev/null) || { echo "$(basename "$ex"): failed under the sanitizers"; exit 1; }
  echo "$(basename "$ex"): clean"
done
