#!/usr/bin/env bash
# scripts/dependencias.sh — installs the Debian packages Korva builds, runs and tests with (only the missing ones).
set -euo pipefail

PACOTES=(
  build-essential cmake pkg-config ccache clang clang-format libclang-rt-14-dev
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  libjpeg62-turbo-dev libopenal-dev libalut-dev libfreetype-dev fonts-dejavu-core
  swi-prolog-core gsoap libgsoap-dev libssl-dev openssl libcrypt-dev libsqlite3-dev nettle-dev
  libpq-dev postgresql postgresql-common python3-zeep
  libgtest-dev libbenchmark-dev xvfb xauth x11-utils python3
  zlib1g-dev gzip groff-base dpkg-dev file desktop-file-utils xdotool x11-apps imagemagick
  libosmium2-dev libprotozero-dev libexpat1-dev libbz2-dev liblz4-dev libboost-dev
)

em_falta=()
for pacote in "${PACOTES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pacote" 2>/dev/null | grep -q "install ok installed"; then
    em_falta+=("$pacote")
  fi
done

if [ ${#em_falta[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${em_falta[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${em_falta[@]}"
