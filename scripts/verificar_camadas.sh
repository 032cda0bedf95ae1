#!/usr/bin/env bash
# verificar_camadas.sh — fails when a file under src/ includes a folder its library does not link, another
# folder's header other than its face (<pasta>/<pasta>.h), a header by climbing folders (only a face reaches its
# own folder's headers so), or the headers of a system library its library does not link. The module map is
# the one the build states with target_link_libraries (src/CMakeLists.txt); CMake writes it out as
# camadas.txt, one line a folder:
#   folder|folders it may include (its own first)|system header prefixes it may include
# Usage: verificar_camadas.sh SRC_FOLDER CAMADAS_TXT
set -uo pipefail
src="${1:?src folder}"
camadas="${2:?camadas.txt written by the build}"

declare -A pastas cabecalhos
todos_cabecalhos=""
while IFS='|' read -r pasta permitidas sistema; do
  [ -n "$pasta" ] || continue
  pastas[$pasta]="$permitidas"
  cabecalhos[$pasta]="$sistema"
  todos_cabecalhos="$todos_cabecalhos $sistema"
done < "$camadas"

falhas=0
while IFS= read -r ficheiro; do
  relativo="${ficheiro#"$src"/}"
  pasta="${relativo%%/*}"
  if [ -z "${pastas[$pasta]+x}" ]; then
    echo "$relativo: folder '$pasta' is not a library of the module map"
    falhas=$((falhas + 1))
    continue
  fi
  while IFS= read -r linha; do
    numero="${linha%%:*}"
    padrao='include[[:space:]]*[<"]([^>"]*)[>"]'
    [[ "$linha" =~ $padrao ]] || continue
    alvo="${BASH_REMATCH[1]}"
    # A folder's face reaches the folder's own headers by a relative path; nothing else climbs folders.
    if [[ "$alvo" == *..* ]]; then
      if [ "$relativo" != "$pasta/include/$pasta/$pasta.h" ] || [[ ! "$alvo" =~ ^\.\./\.\./[^/]+$ ]]; then
        echo "$relativo:$numero: '$alvo' climbs folders (only a face, $pasta/include/$pasta/$pasta.h, includes its own headers so)"
        falhas=$((falhas + 1))
      fi
      continue
    fi
    case "$alvo" in
      */*) destino="${alvo%%/*}" ;;
      *) destino="" ;;
    esac
    if [ -n "$destino" ] && [ -n "${pastas[$destino]+x}" ]; then
      if [ "$alvo" != "$destino/$destino.h" ]; then
        echo "$relativo:$numero: '$alvo' is not a face (another folder is seen only through $destino/$destino.h)"
        falhas=$((falhas + 1))
        continue
      fi
      if [[ " ${pastas[$pasta]} " != *" $destino "* ]]; then
        echo "$relativo:$numero: '$pasta' may not include '$alvo' (korva_$pasta does not link korva_$destino)"
        falhas=$((falhas + 1))
      fi
      continue
    fi
    for prefixo in $todos_cabecalhos; do
      if [[ "$alvo" == "$prefixo"* ]]; then
        if [[ " ${cabecalhos[$pasta]} " != *" $prefixo "* ]]; then
          echo "$relativo:$numero: '$pasta' may not include <$alvo> (korva_$pasta does not link its library)"
          falhas=$((falhas + 1))
        fi
        break
      fi
    done
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$ficheiro")
done < <(find "$src" -mindepth 2 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | sort)

if [ "$falhas" -gt 0 ]; then
  echo "verificar_camadas: $falhas include(s) cross the module map the wrong way"
  exit 1
fi
echo "verificar_camadas: every include follows the module map"
