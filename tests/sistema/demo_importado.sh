#!/usr/bin/env bash
# tests/sistema/demo_importado.sh KORVA KORVA_MAPA RUN_DIR EXTRACTO NOME ACELERAR SEGUNDOS — imports a real
# OpenStreetMap extract with `korva-mapa importar` into a scratch copy of the run folder, checks the map with
# `korva-mapa verificar`, and lets `korva --demo NOME` play it to the end (demo_korva.sh). Exit 77 (skipped)
# when the extract is absent.
set -euo pipefail
korva="$1"
korva_mapa="$2"
pasta_jogo="$3"
extracto="$4"
nome="$5"
acelerar="$6"
limite="$7"
if [ ! -f "$extracto" ]; then
  echo "no $extracto: skipped"
  exit 77
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The run folder's assets as links; its own map folder holds only the imported map, and the files the game
# writes (bc.pl, the tournament's) stay in the scratch folder.
for entrada in "$pasta_jogo"/*; do
  case "$(basename "$entrada")" in
    mapas | bc.pl | torneio.*) ;;
    *) ln -s "$entrada" "$tmp/" ;;
  esac
done
mkdir "$tmp/mapas"
"$korva_mapa" importar "$extracto" --nome "$nome" --saida "$tmp/mapas"
[ -f "$tmp/mapas/$nome.txt" ] && [ -f "$tmp/mapas/$nome.jpg" ] || { echo "importar wrote no map and preview"; exit 1; }
"$korva_mapa" verificar "$tmp/mapas/$nome.txt"
"$(dirname "$0")/demo_korva.sh" "$korva" "$tmp" "$nome" "$acelerar" "$limite"
