#!/usr/bin/env bash
# Sets up, builds and starts the prompter engine by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh programs
derle=${PRAVIO_BUILD_DIR:-build}
exec "$derle/bin/PravioEngine" "$@"
