#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12), configures and builds
# everything; with "programs", builds only the programs and what they load at
# run time (the run commands); with "packages", only installs. Idempotent:
# packages already present are not asked for again, and ninja rebuilds only
# what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

paketler=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev qt6-serialport-dev
  qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin libqt6webengine6-data
  libgl-dev libgl1-mesa-dri libxcb1-dev
  libxcb-composite0-dev libxcb-shm0-dev libxcb-keysyms1-dev libxcb-xtest0-dev
  libudev-dev
  libssl-dev libcurl4-openssl-dev
  libpoppler-qt6-dev libzip-dev
  libreoffice-writer-nogui libreoffice-impress-nogui poppler-utils
  libgtest-dev libgmock-dev
  xvfb xauth xdotool socat vsftpd openssl openbox
  fonts-dejavu-core fonts-liberation2 fonts-noto-color-emoji
  lld
)

eksik=()
for p in "${paketler[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || eksik+=("$p")
done
if [ ${#eksik[@]} -gt 0 ]; then
  echo "Installing: ${eksik[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${eksik[@]}"
fi

[ "${1:-}" != packages ] || exit 0

derle=${PRAVIO_BUILD_DIR:-build}
if [ ! -f "$derle/build.ninja" ]; then
  cmake -S . -B "$derle" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ "${1:-}" = programs ]; then
  cmake --build "$derle" --target pravio_programlar -- -j"$(nproc)"
else
  cmake --build "$derle" -- -j"$(nproc)"
fi
