#!/usr/bin/env bash
# Configures and builds into build/: the targets named as arguments, or everything (plug-in,
# standalone, tests, benchmarks) without any. Ninja is the build program of a new build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

copy_plugin=ON
if [ "${CI:-}" = "true" ]; then copy_plugin=OFF; fi

targets=()
for target in "$@"; do targets+=(--target "$target"); done

export CCACHE_BASEDIR="$PWD"
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTALVENOR_COPY_PLUGIN="$copy_plugin"
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
