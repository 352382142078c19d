#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs, when they are missing.
# As root it runs apt-get itself; otherwise it prints the one line to run.
# Usage: scripts/deps.sh [test]   ("test" adds the window-test packages, Xvfb and Mesa, and
#                                    Python for the reliability probes and the layer check,
#                                    clang-format for the format check, clang-tidy for the naming
#                                    check, and the validators of
#                                    the desktop entry and the AppStream metainfo)
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libglm-dev libbullet-dev librecast-dev libcli11-dev
  libsdl2-dev libimgui-dev libepoxy-dev libstb-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3)  # writes the manual page from the help text
if [[ "${1:-}" == "test" ]]; then
  packages+=(xvfb xauth libgl1-mesa-dri libglx-mesa0 python3 clang-format clang-tidy desktop-file-utils appstream)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
