#!/usr/bin/env bash
# Installs the Debian packages the game needs, in two sets:
#
#   setup.sh play   what building and playing needs (play.sh runs this),
#                   including the virtual X server its demo plays in when
#                   there is no display, and making the Debian package
#                   (package.sh)
#   setup.sh test   that and everything the tests, benchmarks, fuzzing and
#                   the asset generator need (test.sh runs this); the
#                   default
#
# Quiet when everything is already there; runs apt-get update only when
# something is missing. Needs root (or sudo) only in that case.
set -euo pipefail

play=(
  # build
  build-essential cmake pkg-config
  # the game
  liballegro5-dev liballegro-image5-dev liballegro-ttf5-dev
  liballegro-audio5-dev liballegro-acodec5-dev
  libglew-dev libassimp-dev libglm-dev libpng-dev libjpeg-dev
  libgl1-mesa-dri libgl-dev
  # play.sh without a display: the demo in a virtual X server, driven with
  # real input, its screenshots
  xvfb xauth xdotool imagemagick
  # package.sh: CPack finds the game's dependencies with dpkg-shlibdeps and
  # file
  dpkg-dev file
)
test=(
  # the end-to-end tests' own X clients and screenshots
  x11-apps libx11-dev
  # real sound in the tests: a PulseAudio server with a null sink, recorded
  pulseaudio pulseaudio-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the end-to-end tests write their small maze images with it
  python3
  # the install test: the desktop entry's validator and the manual's reader
  desktop-file-utils man-db groff-base
  # the package test: its checker and that of the AppStream metadata
  lintian appstream
  # the asset generator renders its font from this
  fonts-freefont-ttf
  # fuzzing: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
)

case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "Usage: $0 [play|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
