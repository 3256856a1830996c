#!/usr/bin/env bash
# Installs, through apt, every Debian package needed to build, test and play
# Valdremark: the compilers and libraries of the build, and everything the
# tests and tools run or load besides (`ctest -R tools.check_deps` checks
# that the list holds each of them).
# Idempotent: when everything is present it does nothing.
#   scripts/install-deps.sh          installs what is missing
#   scripts/install-deps.sh --list   prints the packages, one a line
set -euo pipefail

PACKAGES=(
  # The build: compilers, CMake, the test and benchmark frameworks.
  build-essential cmake pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  # The game's libraries: SDL2, ENet, FFmpeg, zlib; libpng for the tools and tests.
  libsdl2-dev
  libenet-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  zlib1g-dev libpng-dev
  # The data kit's speech synthesiser: every spoken stand-in line.
  espeak-ng
  # The whole-program tests: the X server, and the input driver
  # (tests/program/xdrive.py: Python, libX11 and the XTest extension).
  xvfb xauth
  python3 libx11-6 libxtst6
  # The sanitizer and fuzzing builds.
  clang libclang-rt-14-dev
)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
