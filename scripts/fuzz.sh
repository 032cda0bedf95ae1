#!/usr/bin/env bash
# scripts/fuzz.sh SECONDS — builds the libFuzzer targets with clang and runs each one for SECONDS seconds
# from its seed corpus. Exits non-zero when a fuzzer finds a crash, a sanitizer error or a timeout.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
segundos="${1:-20}"
build="$raiz/build-fuzz"

CC=clang CXX=clang++ cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVA_FUZZ=ON -DKORVA_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers

shopt -s nullglob
alvos=("$build"/tests/fuzz/fuzz_*)
if [ ${#alvos[@]} -eq 0 ]; then
  echo "no fuzz targets were built" >&2
  exit 1
fi
for alvo in "${alvos[@]}"; do
  [ -x "$alvo" ] || continue
  nome="$(basename "$alvo")"
  corpus="$build/corpus/$nome"
  mkdir -p "$corpus"
  sementes="$raiz/tests/fuzz/corpus/${nome#fuzz_}"
  [ -d "$sementes" ] && cp -n "$sementes"/* "$corpus"/ 2>/dev/null || true
  echo "-- $nome for ${segundos}s"
  mkdir -p "$build/artefactos"
  registo="$build/artefactos/$nome.log"
  if ! "$alvo" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artefactos/$nome-" "$corpus" >"$registo" 2>&1; then
    tail -n 40 "$registo" >&2
    echo "$nome found a failing input (see $build/artefactos)" >&2
    exit 1
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$registo" || true
done
