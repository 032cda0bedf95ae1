#!/usr/bin/env bash
# verificar_formato.sh — fails when a C++ file of the project differs from what clang-format makes of it
# (the repository's .clang-format). Usage: verificar_formato.sh [repository root]
set -euo pipefail
raiz="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$raiz"
mapfile -t ficheiros < <(find src tests tools -path tests/fuzz/corpus -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if ! clang-format --dry-run --Werror "${ficheiros[@]}"; then
  echo "verificar_formato: run clang-format -i on the files above"
  exit 1
fi
echo "verificar_formato: ${#ficheiros[@]} files formatted"
