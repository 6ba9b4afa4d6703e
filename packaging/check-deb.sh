#!/usr/bin/env bash
# The README's install command and the Debian package: configures and builds
# build-release exactly as the README's install command does (with the
# benchmarks where Google Benchmark is installed, so that g++ builds them with
# warnings as errors), installs it into a scratch root as that command does
# and starts the installed tarnvex command there; then builds the package,
# unpacks it into another scratch root and starts it from there.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTARNVEX_TESTS=OFF
cmake --build build-release -j2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
installed=$scratch/install
DESTDIR=$installed cmake --install build-release --prefix /usr/local >/dev/null
version=$("$installed/usr/local/bin/tarnvex" --version)
[[ $version == "tarnvex "* ]] || { echo "check-deb: installed --version printed: $version" >&2; exit 1; }
[[ -x $installed/usr/local/lib/tarnvex/TARNVEX.EXE && -f $installed/usr/local/share/man/man1/tarnvex.1.gz ]] ||
  { echo "check-deb: the install lacks the program or the man page" >&2; exit 1; }

rm -f build-release/tarnvex_*.deb
(cd build-release && cpack -G DEB)
deb=$(ls build-release/tarnvex_*.deb)

info=$(dpkg-deb -I "$deb")
grep -q '^ Recommends: .*unzip.*clamav' <<<"$info" || { echo "check-deb: Recommends missing" >&2; exit 1; }
grep -q '^ Depends: .*libc6' <<<"$info" || { echo "check-deb: Depends missing" >&2; exit 1; }

root=$scratch/package
dpkg-deb -x "$deb" "$root"
version=$("$root/usr/bin/tarnvex" --version)
[[ $version == "tarnvex "* ]] || { echo "check-deb: --version printed: $version" >&2; exit 1; }
home=$root/usr/lib/tarnvex
for file in TARNVEX.EXE PKUNZIP.EXE PKZIP.EXE ARC.EXE SCAN.EXE; do
  [[ -x $home/$file ]] || { echo "check-deb: $file missing from the package" >&2; exit 1; }
done
[[ $(stat -c %s "$home/TARNVEX.NDX") == 350 && $(stat -c %s "$home/TARNVEX.HLP") == 13249 ]] ||
  { echo "check-deb: help files missing or damaged in the package" >&2; exit 1; }
[[ -f $home/EICAR.NDB && -f $root/usr/share/man/man1/tarnvex.1.gz ]] ||
  { echo "check-deb: test signatures or man page missing from the package" >&2; exit 1; }
# Debian's own checks: any error or warning fails (an override needs its
# reason in packaging/lintian-overrides).
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" || { echo "check-deb: lintian objects" >&2; exit 1; }
fi
echo "check-deb: $deb installs and runs: $version"
