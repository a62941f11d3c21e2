#!/usr/bin/env bash
# Installs what is needed, builds the release configuration and starts the client.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/bin/holdem-client "$@"
