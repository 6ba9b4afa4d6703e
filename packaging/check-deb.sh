#!/usr/bin/env bash
# Builds the Debian package from a release build, unpacks it into a scratch
# root and starts the installed tarnvex command from there.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTARNVEX_TESTS=OFF -DTARNVEX_BENCH=OFF
cmake --build build-release -j2
rm -f build-release/tarnvex_*.deb
(cd build-release && cpack -G DEB)
deb=$(ls build-release/tarnvex_*.deb)

info=$(dpkg-deb -I "$deb")
grep -q '^ Recommends: .*unzip.*clamav' <<<"$info" || { echo "check-deb: Recommends missing" >&2; exit 1; }
grep -q '^ Depends: .*libc6' <<<"$info" || { echo "check-deb: Depends missing" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
version=$("$root/usr/bin/tarnvex" --version)
[[ $version == "tarnvex "* ]] || { echo "check-deb: --version printed: $version" >&2; exit 1; }
[[ -x $root/usr/lib/tarnvex/TARNVEX.EXE && -f $root/usr/share/man/man1/tarnvex.1 ]] ||
  { echo "check-deb: program or man page missing from the package" >&2; exit 1; }
echo "check-deb: $deb installs and runs: $version"
