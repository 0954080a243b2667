#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Orbrisk needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libglfw3-dev libglew-dev libglm-dev libboost-dev libstb-dev librapidxml-dev libimgui-dev
  googletest libgtest-dev libgmock-dev
  libopenal-dev libsndfile1-dev libx11-dev libxtst-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 mesa-utils
  fonts-league-spartan
  libbox2d-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO="sudo"
  else
    echo "Cannot install packages without root. Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
