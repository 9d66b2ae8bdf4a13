#!/usr/bin/env bash
# Installs the Debian packages Orv builds, tests and runs with (only what is missing).
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev
  libzip-dev zlib1g-dev zip unzip
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  python3-aiosmtpd openssl
  xvfb xauth openbox x11-utils xdotool
  poppler-utils
  locales
  clang libclang-rt-dev
  clang-tidy clang-format
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests run a second pass under a comma-decimal locale (de_DE) and compare tool
# output under en_AU. Debian's locale-gen builds what /etc/locale.gen lists.
wanted_locales=(de_DE.UTF-8 en_AU.UTF-8)
missing_locales=()
for l in "${wanted_locales[@]}"; do
  LC_ALL="$l" locale -k decimal_point >/dev/null 2>&1 && [[ -z $(LC_ALL="$l" locale 2>&1 >/dev/null) ]] ||
    missing_locales+=("$l")
done
if ((${#missing_locales[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO=sudo
  for l in "${missing_locales[@]}"; do
    $SUDO sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen de_DE.UTF-8 en_AU.UTF-8
fi
