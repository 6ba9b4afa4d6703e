#!/usr/bin/env bash
# Installs the Debian packages that one kind of work needs and the machine
# lacks, with apt-get (through sudo when not run as root).
#   .ci/packages.sh build   the program: cmake, make, g++
#   .ci/packages.sh test    and every test: ccache, clang with its sanitizer and fuzzer
#                           run-time, GoogleTest, Google Benchmark, libvterm, tmux, and the tools
#                           that the compatibility commands call
#   .ci/packages.sh ci      and what CI alone runs: clang-format, clang-tidy,
#                           the Debian package's tools and lintian
set -euo pipefail

build=(cmake make g++)
test=("${build[@]}" ccache clang libclang-rt-14-dev pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
  tmux unzip zip arc clamav)
ci=("${test[@]}" clang-format clang-tidy dpkg-dev file lintian)
case ${1:-} in
  build) wanted=("${build[@]}") ;;
  test) wanted=("${test[@]}") ;;
  ci) wanted=("${ci[@]}") ;;
  *) echo "usage: $0 build|test|ci" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
((${#missing[@]})) || exit 0

as_root=()
[[ $(id -u) == 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "${missing[@]}" </dev/null
