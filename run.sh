#!/usr/bin/env bash
# Sets up, builds and installs the system into its root folder, then starts it (scripts/start.sh;
# the arguments are passed on, e.g. --once).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh

export VEMO_ROOT=${VEMO_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/vemo}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
scripts/configure.sh run build >/dev/null
cmake --build build -j "$(nproc)"
cmake --install build --prefix "$VEMO_ROOT/Vemo" >/dev/null
# The media folders and the profile folder of the internal flash.
for folder in Audio Video Photo Other Profile; do
  mkdir -p "$VEMO_ROOT/NAND FLASH/$folder"
done
echo "Installed into $VEMO_ROOT/Vemo"

if [ ! -x "$VEMO_ROOT/Vemo/Manager" ]; then
  echo "Manager is not part of this build yet; nothing to start."
  exit 0
fi
exec scripts/start.sh "$@"
