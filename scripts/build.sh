#!/usr/bin/env bash
# Configures and builds everything (plug-in, standalone, tests, benchmarks) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

copy_plugin=ON
if [ "${CI:-}" = "true" ]; then copy_plugin=OFF; fi

export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTALVENOR_COPY_PLUGIN="$copy_plugin"
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
