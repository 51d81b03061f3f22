#!/usr/bin/env bash
# Sets up, builds and starts the operator program (which starts the engine).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
derle=${PRAVIO_BUILD_DIR:-build}
exec "$derle/bin/PravioStudio" "$@"
