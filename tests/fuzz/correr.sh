#!/usr/bin/env bash
# tests/fuzz/correr.sh — runs every fuzz_<x> of a KORVA_FUZZ build for a bounded time on its seed corpus
# and prints how many inputs each executed. Usage: correr.sh BUILD_DIR [SECONDS_EACH, default 20].
# Exit status 1 when any fuzzer found a crash (its reproducer is left as crash-* in the current folder).
set -u
build=${1:?usage: correr.sh BUILD_DIR [SECONDS_EACH]}
segundos=${2:-20}
pasta="$build/tests/fuzz"
estado=0
for fuzzer in "$pasta"/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  nome=${fuzzer##*/fuzz_}
  mkdir -p "$pasta/sementes/$nome"
  registo=$(mktemp)
  if "$fuzzer" -max_total_time="$segundos" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      "$pasta/sementes/$nome" >"$registo" 2>&1; then
    execucoes=$(grep -m1 'stat::number_of_executed_units' "$registo" | awk '{print $2}')
    echo "fuzz_$nome: ${execucoes:-?} inputs in ${segundos}s, no crash"
  else
    echo "fuzz_$nome: FAILED"
    tail -n 40 "$registo"
    estado=1
  fi
  rm -f "$registo"
done
exit $estado
