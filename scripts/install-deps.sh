#!/usr/bin/env bash
# Installs the Debian packages the build, the client and the tests need.
# Does nothing when every package is already present.
set -euo pipefail
PACKAGES=(cmake ninja-build g++ pkg-config ccache clang clang-format-14 libclang-rt-14-dev liblua5.1-0-dev lua5.1
  libtolua++5.1-dev lua-socket lua-socket-dev libcurl4-openssl-dev zlib1g-dev libminizip-dev
  libprotobuf-dev protobuf-compiler libxxhash-dev rapidjson-dev libepoxy-dev libglfw3-dev libgl1-mesa-dri libegl-dev
  xvfb xauth libpng-dev libstb-dev libfreetype-dev fonts-dejavu-core libsodium-dev libssl-dev openssl
  libboost-dev python3-websockets nginx libtinyxml2-dev libgtest-dev libgmock-dev libbenchmark-dev
  aria2 hyperfine ca-certificates unzip libwebkit2gtk-4.1-dev libgtk-3-dev libxtst-dev
  libchipmunk-dev libbullet-dev libsndfile1-dev libopenal-dev libdeflate-dev libre2-dev mold)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
