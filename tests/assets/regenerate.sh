#!/usr/bin/env bash
# make_assets and make_sounds, run afresh into an empty folder, write every
# committed asset, sound and desktop icon byte for byte: what the repository ships is what the
# generator makes (the maze among it, from the game's own maze generator),
# and nothing is committed that it no longer writes. The shaders are
# written by hand and are not its business.
# Usage: regenerate.sh MAKE_ASSETS MAKE_SOUNDS REPOSITORY_ROOT
set -euo pipefail
tool=$1
sounds=$2
root=$3
out=$(mktemp -d /tmp/tarvish_assets_XXXXXX)
trap 'rm -rf "$out"' EXIT
if ! { "$tool" "$out" && "$sounds" "$out/assets"; } >"$out/log.txt" 2>&1; then
  cat "$out/log.txt"
  exit 1
fi
status=0
while IFS= read -r f; do
  cmp -s "$root/$f" "$out/$f" || { echo "the committed $f is not what the generators write"; status=1; }
done < <(cd "$out" && find assets data -type f | sort)
while IFS= read -r f; do
  [ -e "$out/$f" ] || { echo "$f is committed but no generator writes it"; status=1; }
done < <(cd "$root" && find assets data/icons -type f ! -path 'assets/shaders/*' | sort)
[ "$status" -eq 0 ] && echo "every asset is what the generators write"
exit "$status"
