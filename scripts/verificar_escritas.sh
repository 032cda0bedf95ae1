#!/usr/bin/env bash
# verificar_escritas.sh — fails when code outside the game's folder (src/partida) writes a field of the game
# record, or drawing code (src/desenho) writes the game, menu or bay records. The window and drawing read
# the game; only its rules change it.
# Usage: verificar_escritas.sh [src folder]
set -uo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"

# An assignment (not a comparison) or a changing call on what follows `registo`.
escrita() {
  local registo="$1"
  echo "${registo}[A-Za-z_.>-]*([[:space:]]*(=[^=]|\+=|-=|\+\+|--)|\.(push_back|emplace_back|clear|erase|insert|pop_back|swap|reset)\()"
}
jogo="(\\bjogo(->|\\.)|\\bjogo\\(\\)\\.)"

falhas=0
relatar() {
  while IFS= read -r linha; do
    [ -n "$linha" ] || continue
    echo "$linha — $1"
    falhas=$((falhas + 1))
  done
}

relatar "only the game's rules (src/partida) change the game record" < <(
  grep -rnE "$(escrita "$jogo")" "$src" --include='*.cpp' --include='*.h' | grep -v "^$src/partida/")
relatar "drawing only reads the menu and bay records" < <(
  grep -rnE "$(escrita '\b(menu|carga|ajudaCarga)\.')" "$src/desenho" --include='*.cpp' --include='*.h')

if [ "$falhas" -gt 0 ]; then
  echo "verificar_escritas: $falhas write(s) in the wrong place"
  exit 1
fi
echo "verificar_escritas: only the game's rules write the game"
