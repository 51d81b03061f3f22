#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
derle=${PRAVIO_BUILD_DIR:-build}
export QTWEBENGINE_DISABLE_SANDBOX=1
# WebEngine draws under Xvfb only with software rendering.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
ctest --test-dir "$derle" --output-on-failure -j"$(nproc)" "$@"
