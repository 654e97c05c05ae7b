#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need.
# Quiet when everything is already there; runs apt-get update only when
# something is missing. Needs root (or sudo) only in that case.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  # the game
  liballegro5-dev liballegro-image5-dev liballegro-ttf5-dev
  liballegro-audio5-dev liballegro-acodec5-dev
  libglew-dev libassimp-dev libglm-dev libpng-dev libjpeg-dev
  libgl1-mesa-dri libgl-dev
  # real sound in the tests: a PulseAudio server with a null sink, recorded
  pulseaudio pulseaudio-utils
  # running headless, driving the game, screenshots
  xvfb xauth xdotool imagemagick x11-apps libx11-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the end-to-end tests write their small maze images with it
  python3
  # the asset generator renders its font from this
  fonts-freefont-ttf
  # fuzzing: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
)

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
