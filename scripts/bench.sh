#!/usr/bin/env bash
# Builds and runs the benchmarks, printing their figures. Extra arguments go to the
# benchmark program (for example --benchmark_filter=processor).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh TalvenorBench
exec build/bench/TalvenorBench "$@"
