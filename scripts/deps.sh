# Debian packages Quillet needs to build, test and run; sourced by the scripts.
# Build: compiler, CMake, GoogleTest, the archive libraries dosarc links against.
# Run: the Debian archivers dosarc drives for the kinds no library covers.
# Test: independent readers that check every archive dosarc writes; a JSON reader for lsar's listings;
# mandoc to check the man pages.
QUILLET_PACKAGES=(
  g++ cmake ninja-build pkg-config make
  libgtest-dev libgmock-dev
  zlib1g-dev libzip-dev liblhasa-dev
  arj unar
  zip unzip arc nomarch lhasa 7zip libarchive-tools
  nlohmann-json3-dev
  mandoc
)

# quillet_install_missing: installs, quietly, only the packages that are not there yet.
quillet_install_missing() {
  local missing=()
  local p
  for p in "${QUILLET_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# quillet_build_release BUILD: the two programs, quillet and dosarc, built for release in the folder
# BUILD (the programs land in BUILD/bin). The build's own output goes to standard output.
quillet_build_release() {
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  cmake -S "$top" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$1" -j "$(nproc)" --target quillet dosarc
}
