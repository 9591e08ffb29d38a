#!/usr/bin/env bash
# The browser build (WebAssembly, WebGL 2):
#   ./scripts/web.sh              builds build/web/: index.html with index.js, index.wasm
#                                 and index.data (the content and fonts), and the page's files
#   ./scripts/web.sh serve [PORT] serves build/web on http://localhost:PORT (default 8080),
#                                 building it first when it is missing
# The libraries are compiled from source (cmake/WebDeps.cmake): from the tarballs in
# TILERUSH_WEB_DEPS, else ../shared/web-deps beside the checkout when it exists, else
# cloned from their upstream repositories. JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emcc finds acorn (node-acorn) there when the node on PATH is not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

build() {
  ./scripts/setup.sh
  if [ -n "${TILERUSH_WEB_DEPS:-}" ]; then
    cmake --preset web -DTILERUSH_WEB_DEPS="$TILERUSH_WEB_DEPS" >/dev/null
  else
    cmake --preset web >/dev/null
  fi
  cmake --build --preset web -j "${JOBS:-$(nproc)}"
  local total=0
  for f in index.js index.wasm index.data; do
    total=$((total + $(gzip -9c "build/web/$f" | wc -c)))
  done
  echo "web: build/web/index.html; download $((total / 1024)) KiB gzipped (js + wasm + data)"
}

case "${1:-build}" in
  build)
    build
    ;;
  serve)
    [ -f build/web/index.html ] || build
    port="${2:-8080}"
    echo "web: serving build/web on http://localhost:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
    ;;
  *)
    echo "usage: $0 [build | serve [PORT]]" >&2
    exit 2
    ;;
esac
