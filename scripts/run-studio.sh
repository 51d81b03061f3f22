#!/usr/bin/env bash
# Sets up, builds and starts the operator program; its Prompt starts the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh programs
derle=${PRAVIO_BUILD_DIR:-build}
# The editor's web engine refuses its sandbox when run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
exec "$derle/bin/PravioStudio" "$@"
