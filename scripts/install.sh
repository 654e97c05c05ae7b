#!/usr/bin/env bash
# Builds the game (Release, as play.sh does) and installs it under PREFIX
# (default /usr/local): the game, its data, the menu entry, the icons and
# the manual page. Asks sudo for the install only when PREFIX cannot be
# written otherwise, so it works as root on a fresh system (which has no
# sudo) and for a user; `scripts/install.sh ~/.local` needs no root at all.
# Usage: install.sh [PREFIX]
set -euo pipefail
prefix=${1:-/usr/local}
case "$prefix" in
  -h | --help) echo "Usage: $0 [PREFIX]  (default /usr/local)"; exit 0 ;;
  /*) ;;
  *) prefix="$PWD/$prefix" ;;  # relative to where it was run
esac
cd "$(dirname "$0")/.."
./scripts/build_release.sh

# The deepest folder of the prefix that exists already is the one that must
# take the new files.
existing=$prefix
while [ ! -d "$existing" ]; do existing=$(dirname "$existing"); done
sudo=""
if [ "$(id -u)" -ne 0 ] && [ ! -w "$existing" ]; then sudo="sudo"; fi
$sudo cmake --install build-release --prefix "$prefix"
echo "Installed under $prefix; to remove it: xargs -d '\\n' ${sudo:+$sudo }rm -f < build-release/install_manifest.txt"
