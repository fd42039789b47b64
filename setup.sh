#!/usr/bin/env bash
# Installs everything Zellora needs to build, run and test, from Debian's packages.
# Idempotent: packages already present are skipped. Run as root (or with sudo).
#   ./setup.sh            what building, playing and testing need
#   ./setup.sh --browser  also the browser toolchain: emscripten for tools/web.sh and
#                         tools/check_browser.sh, chromium and npm for the page tests,
#                         fonttools (pyftsubset) for the page's font subsets
#   ./setup.sh --fuzz     also clang with libFuzzer for tools/fuzz.sh
#   ./setup.sh --package  also the Debian packaging tools and checks for tools/package.sh and
#                         tools/check_packages.sh (lintian, desktop-file-validate, appstreamcli)
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  libcpp-httplib-dev libboost-dev libsqlite3-dev libssl-dev openssl
  libpq-dev postgresql-15 haproxy
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libcurl4-openssl-dev libutf8proc-dev
  libspeechd-dev speech-dispatcher
  xvfb xauth xdotool strace
  python3 python3-pil
  strace curl
  gettext fonts-noto-cjk
)
# systemd-analyze scores the leaderboard's unit; a container may have no systemd of its own.
command -v systemd-analyze >/dev/null || PACKAGES+=(systemd)

if [ "${1:-}" = "--browser" ]; then
  PACKAGES+=(emscripten nodejs chromium fonttools)
  # Some nodejs builds carry npm themselves; Debian's comes as a package of its own.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi
if [ "${1:-}" = "--fuzz" ]; then PACKAGES+=(clang libclang-rt-14-dev); fi
if [ "${1:-}" = "--package" ]; then
  PACKAGES+=(dpkg-dev lintian desktop-file-utils appstream)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q -o DPkg::Lock::Timeout=600
$SUDO apt-get install -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
