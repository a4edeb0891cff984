#!/usr/bin/env bash
# Installs what is missing, builds the game, prepares the player's game folder
# and starts the game in a window.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
cd "$src"
./scripts/deps.sh
echo "Building Quorvantel (the first build takes several minutes)..."
cmake --preset release -DQV_WERROR=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target quorvantel
game="${XDG_DATA_HOME:-$HOME/.local/share}/quorvantel"
mkdir -p "$game"
# Add the shipped files the folder lacks; never overwrite what is there.
(cd "$src/gamedata" && find . -type d -print0) | (cd "$game" && xargs -0 mkdir -p)
(cd "$src/gamedata" && find . -type f -print0) | while IFS= read -r -d '' f; do
  [ -e "$game/$f" ] || cp "$src/gamedata/$f" "$game/$f"
done
cd "$game"
exec "$src/build/release/quorvantel" "$@"
