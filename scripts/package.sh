#!/usr/bin/env bash
# Makes the Debian package of the game, for players: a Release build in
# build-package/ (a folder of its own: the package is made from the same
# install rules as install.sh's build-release/, whose install manifest it
# would overwrite) packed by CPack into build-package/tarvish_<version>_<arch>.deb.
# Needs no root; installing the package does:
#
#   sudo apt install ./build-package/tarvish_*.deb     (as root: no sudo)
#   sudo apt purge tarvish                              (removes it)
#
# The game is then /usr/games/tarvish, in the desktop's menu under Games.
# Usage: package.sh
set -euo pipefail
case "${1:-}" in
  -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "Usage: $0" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
./scripts/build_release.sh build-package
(cd build-package && cpack -G DEB) >build-package/cpack.txt 2>&1 || {
  cat build-package/cpack.txt >&2
  exit 1
}
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' build-package/cpack.txt)
[ -f "$deb" ] || { echo "package.sh: CPack named no package:" >&2; cat build-package/cpack.txt >&2; exit 1; }
echo "Made $deb"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo "; fi
echo "To install it: ${sudo}apt install ./${deb#"$PWD"/}"
