#!/usr/bin/env bash
# The browser edition: installs emscripten from Debian when missing, builds
# the core and the web front end with em++ and writes the page's folder,
# out/web/ (page, script, .wasm, wave files, icon, web manifest).
#   scripts/web.sh          build out/web/
#   scripts/web.sh serve    build, then serve out/web/ on 127.0.0.1 and
#                           print the address (PORT=... chooses the port)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
packages=(emscripten node-acorn cmake ninja-build python3)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# Debian's emscripten finds its JavaScript optimiser's parser only here.
export NODE_PATH=/usr/share/nodejs
# The build runs its generators under plain node (the toolchain adds a flag
# that newer node releases refuse).
build=$here/build-web
# -msimd128: WebAssembly's vector instructions, which let the compiler
# vectorise the pixel copies as it does natively.
out=$here/out/web
emcmake cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DVARNELLE_BENCHMARKS=OFF -DVARNELLE_WEB_OUT="$out" -DCMAKE_CXX_FLAGS="-msimd128" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

if [ "${1:-}" = "serve" ]; then
  port=${PORT:-8024}
  echo "Varnelle in a browser: http://127.0.0.1:$port/  (edition B: http://127.0.0.1:$port/?edition=b)"
  cd "$out"
  exec python3 -m http.server "$port" --bind 127.0.0.1
fi
