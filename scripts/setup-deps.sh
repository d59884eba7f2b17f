#!/usr/bin/env bash
# Installs what this project needs to build and test on Debian 12, when it
# is missing. Runs apt-get as root (directly, or through sudo).
# "setup-deps.sh run" also installs what running the programs on a desktop
# needs (the run command's list below).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev
  fonts-liberation2 fonts-dejavu-core fontconfig
  # llvm-rc and lld-link make the tests' resource-script version fixture.
  llvm lld
  locales
  # pdfinfo, pdftotext and pdftoppm check the printed PDF files.
  poppler-utils
  # The fuzz targets: clang, libFuzzer with the sanitizer runtimes (only a
  # recommendation of clang's, so named here) and the symbolizer that puts
  # names and lines into their reports.
  clang-14 libclang-rt-14-dev llvm-14
)

# Running on a desktop: xdg-open opens the help pages.
run_packages=(xdg-utils)
if [[ "${1:-}" == run ]]; then
  packages+=("${run_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
