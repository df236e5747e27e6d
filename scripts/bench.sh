#!/usr/bin/env bash
# Builds and runs the benchmarks, printing their figures. Extra arguments go to the
# benchmark program (for example --benchmark_filter=processor).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The loudness figures are ratios to libebur128: the build must have it.
CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}" cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTALVENOR_BENCH_REQUIRE_EBUR128=ON > /dev/null
scripts/build.sh TalvenorBench
exec build/bench/TalvenorBench "$@"
