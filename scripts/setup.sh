#!/usr/bin/env bash
# Installs the Debian packages Tilerush builds and runs with. Safe to run again:
# it installs only what is missing, as root or through sudo.
set -euo pipefail

PACKAGES=(
  cmake ninja-build pkg-config g++ git clang-format
  libsdl2-dev libbox2d-dev librecast-dev nlohmann-json3-dev libfmt-dev libcli11-dev libstb-dev
  libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0 xvfb xauth fonts-dejavu-core
  libepoxy-dev libfreetype-dev libharfbuzz-dev fonts-comfortaa fonts-droid-fallback
  nettle-dev
)

# ---- The browser build (./scripts/web.sh) and its tests (./scripts/browser_test.sh) ----
# Emscripten (emcc 3.1.6; node-acorn for its JavaScript optimiser) compiles the game and
# its libraries to WebAssembly, with the header-only libraries and fonts above. The
# browser tests: headless Chromium, and npm for the pinned puppeteer-core.
PACKAGES+=(emscripten node-acorn chromium)
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
# -------------------------------------------------------------------------------------------

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: these packages are missing and I am neither root nor able to use sudo: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
