#!/usr/bin/env bash
# Installs what is missing, builds, and starts the standalone application.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh
exec build/targets/Talvenor_artefacts/Release/Standalone/Talvenor
