#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in four stages: the normal
# build's tests (with the real-time check and one short run of every benchmark), the unit
# tests under AddressSanitizer with UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, and the readers of outside input under libFuzzer (clang). Every stage runs even when an earlier one failed; the last line sums them
# all, and the script fails when any stage did. Tests that open windows get a virtual X
# display of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-summary.sh

scripts/install-deps.sh

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CCACHE_BASEDIR="$PWD"
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

# Tests never touch the user's real settings: they run with a home folder of their own. The
# builds keep the real one, where the compiler cache lives.
test_home="$(mktemp -d)"
logs="$(mktemp -d)"
trap 'rm -rf "$test_home" "$logs"' EXIT

# GCC 12's sanitizer runtimes cannot map their shadow memory on kernels with more address
# randomisation than they know of; without randomisation they always can. Some containers
# forbid switching it off, and their kernels are then the older kind.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    no_aslr=(setarch "$(uname -m)" -R)
fi

export UBSAN_OPTIONS="print_stacktrace=1"

build()
{
    local sanitizer="$1"

    if [ -z "$sanitizer" ]; then
        scripts/build.sh
    elif [ "$sanitizer" = fuzz ]; then
        CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DTALVENOR_COPY_PLUGIN=OFF \
            -DTALVENOR_SANITIZER=fuzz &&
        cmake --build build-fuzz --parallel "$jobs" --target TalvenorFuzzTargets
    else
        cmake -S . -B "build-$sanitizer" -DCMAKE_BUILD_TYPE=Release -DTALVENOR_COPY_PLUGIN=OFF \
            -DTALVENOR_SANITIZER="$sanitizer" &&
        cmake --build "build-$sanitizer" --parallel "$jobs" --target TalvenorTests
    fi
}

run_tests()
{
    local build_dir="$1"
    shift
    (cd "$build_dir" && env HOME="$test_home" XDG_CONFIG_HOME="$test_home/.config" "$@" \
        xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --output-on-failure --parallel "$jobs" --timeout 600)
}

# stage TITLE BUILD_DIR SANITIZER [COMMAND PREFIX FOR THE TESTS...]
stage()
{
    local title="$1" build_dir="$2" sanitizer="$3"
    shift 3
    local output="$logs/$build_dir.txt" status=0

    printf '\n==== %s ====\n' "$title"
    : > "$output"
    rm -f "$build_dir/Testing/Temporary/LastTest.log"

    if build "$sanitizer"; then
        run_tests "$build_dir" "$@" 2>&1 | tee "$output" || status=$?
    else
        status=$?
    fi

    echo
    record_stage "$title" "$status" "$output" "$build_dir/Testing/Temporary/LastTest.log"
}

stage "Stage 1 of 4, build/: plug-in, standalone, unit, host and real-time tests, benchmarks once" build ""
stage "Stage 2 of 4, build-address/: unit tests under AddressSanitizer and UndefinedBehaviorSanitizer" \
    build-address address "${no_aslr[@]}"
stage "Stage 3 of 4, build-thread/: threaded tests under ThreadSanitizer" build-thread thread "${no_aslr[@]}"
stage "Stage 4 of 4, build-fuzz/: each reader of outside input under libFuzzer for a fixed time" \
    build-fuzz fuzz "${no_aslr[@]}"

print_summary
