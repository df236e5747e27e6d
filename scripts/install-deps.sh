#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where any is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source
    libjack-jackd2-dev
    libfftw3-single3 libfftw3-dev
    libexpat1-dev nlohmann-json3-dev
    libgtest-dev libbenchmark-dev libebur128-dev
    libclang-rt-19-dev
    clang libclang-rt-14-dev
    fonts-jetbrains-mono
    xvfb xauth libxtst-dev
    jackd2
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    echo "Installing: ${missing[*]}"
    # sudo drops the environment: pass debconf's setting through env, so that no package
    # stops to ask a question.
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
