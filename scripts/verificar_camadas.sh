#!/usr/bin/env bash
# verificar_camadas.sh — fails when a file under src/ includes a folder above its own in the module map, or
# a system library its folder may not call. The map (ARCHITECTURE.md):
#   mundo <- rota, carga, menus <- partida <- desenho <- janela;  leitores <- desenho;  torneio <- janela.
# Usage: verificar_camadas.sh [src folder]   (default: the src/ beside this script)
set -uo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"

# Project folders each folder may include (its own included).
declare -A pastas=(
  [mundo]="mundo"
  [rota]="rota mundo"
  [carga]="carga mundo"
  [menus]="menus mundo"
  [partida]="partida rota carga menus mundo"
  [leitores]="leitores"
  [desenho]="desenho leitores partida rota carga menus mundo"
  [torneio]="torneio"
  [janela]="janela desenho leitores partida rota carga menus torneio mundo"
)
# System headers (by prefix) and the only folders that may include them.
declare -A sistema=(
  ["GL/"]="desenho janela"
  ["GL/freeglut"]="desenho janela"
  ["GL/glut"]="desenho janela"
  ["AL/"]="janela"
  ["SWI-Prolog"]="rota"
  ["jpeglib"]="leitores"
  ["stdsoap2"]="torneio"
  ["soapH"]="torneio"
  ["soapStub"]="torneio"
)

falhas=0
while IFS= read -r ficheiro; do
  relativo="${ficheiro#"$src"/}"
  pasta="${relativo%%/*}"
  if [ -z "${pastas[$pasta]+x}" ]; then
    echo "$relativo: folder '$pasta' is not in the module map"
    falhas=$((falhas + 1))
    continue
  fi
  while IFS= read -r linha; do
    numero="${linha%%:*}"
    padrao='include[[:space:]]*[<"]([^>"]*)[>"]'
    [[ "$linha" =~ $padrao ]] || continue
    alvo="${BASH_REMATCH[1]}"
    case "$alvo" in
      */*) destino="${alvo%%/*}" ;;
      *) destino="" ;;
    esac
    if [ -n "$destino" ] && [ -n "${pastas[$destino]+x}" ]; then
      if [[ " ${pastas[$pasta]} " != *" $destino "* ]]; then
        echo "$relativo:$numero: '$pasta' may not include '$alvo' ($destino is not below $pasta)"
        falhas=$((falhas + 1))
      fi
      continue
    fi
    # The longest matching system prefix decides.
    regra=""
    for prefixo in "${!sistema[@]}"; do
      if [[ "$alvo" == "$prefixo"* ]] && [ "${#prefixo}" -gt "${#regra}" ]; then regra="$prefixo"; fi
    done
    if [ -n "$regra" ] && [[ " ${sistema[$regra]} " != *" $pasta "* ]]; then
      echo "$relativo:$numero: '$pasta' may not include <$alvo> (only: ${sistema[$regra]})"
      falhas=$((falhas + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$ficheiro")
done < <(find "$src" -mindepth 2 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | sort)

if [ "$falhas" -gt 0 ]; then
  echo "verificar_camadas: $falhas include(s) cross the module map the wrong way"
  exit 1
fi
echo "verificar_camadas: every include follows the module map"
