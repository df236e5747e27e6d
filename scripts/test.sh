#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the normal build's tests
# (with the real-time check and one short run of every benchmark), then the unit tests under
# AddressSanitizer with UndefinedBehaviorSanitizer, then the threaded tests under
# ThreadSanitizer. Tests that open windows get a virtual X display of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CCACHE_BASEDIR="$PWD"

# Tests never touch the user's real settings.
test_home="$(mktemp -d)"
trap 'rm -rf "$test_home"' EXIT
export HOME="$test_home" XDG_CONFIG_HOME="$test_home/.config"

run_tests()
{
    local build_dir="$1"
    shift
    (cd "$build_dir" && "$@" xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --output-on-failure --parallel "$jobs" --timeout 600)
}

run_tests build

# GCC 12's sanitizer runtimes cannot map their shadow memory on kernels with more address
# randomisation than they know of; without randomisation they always can. Some containers
# forbid switching it off, and their kernels are then the older kind.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    no_aslr=(setarch "$(uname -m)" -R)
fi

export UBSAN_OPTIONS="print_stacktrace=1"

for sanitizer in address thread; do
    cmake -S . -B "build-$sanitizer" -DCMAKE_BUILD_TYPE=Release -DTALVENOR_COPY_PLUGIN=OFF \
        -DTALVENOR_SANITIZER="$sanitizer"
    cmake --build "build-$sanitizer" --parallel "$jobs" --target TalvenorTests
    run_tests "build-$sanitizer" "${no_aslr[@]}"
done
