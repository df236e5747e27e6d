#!/usr/bin/env bash
# Installs what is missing, builds the standalone application and the plug-in, and starts the
# standalone. Without a display it stops at once and says so, before installing or building.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/check-display.sh "scripts/install-deps.sh && xvfb-run -a scripts/run.sh"
scripts/install-deps.sh
scripts/build.sh Talvenor_Standalone Talvenor_VST3
exec build/targets/Talvenor_artefacts/Release/Standalone/Talvenor "$@"
