#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks
# need, when any of them is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config jq clang-format
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation2
    dpkg-dev file desktop-file-utils libxml2-utils groff-base man-db lintian python3-gi
    xvfb xauth xdotool x11-utils
)
# Optional, not installed by default: libkf5syntaxhighlighting-tools, with
# which the install check also has KSyntaxHighlighting load the assembler's
# highlighting definition (scripts/deps.sh libkf5syntaxhighlighting-tools).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
