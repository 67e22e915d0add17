#!/usr/bin/env bash
# Sets up, builds and installs the system into its root folder, then starts the shell.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh

export VEMO_ROOT=${VEMO_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/vemo}
cmake -S . -B build -G Ninja -DVEMO_TESTS=OFF -DVEMO_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
cmake --install build --prefix "$VEMO_ROOT/Vemo" >/dev/null
echo "Installed into $VEMO_ROOT/Vemo"

manager="$VEMO_ROOT/Vemo/Manager"
if [ ! -x "$manager" ]; then
  echo "Manager is not part of this build yet; nothing to start."
  exit 0
fi
exec "$manager"
