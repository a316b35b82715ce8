#!/usr/bin/env bash
# Installs what is missing, builds the application (Release, in build/) and starts it,
# opening the files given.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
corvanta_install_packages

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF >/dev/null
cmake --build build

files=("$@")
if [ ${#files[@]} -eq 0 ] && [ -f build/bin/resources/examples/MPMExample.kvcmd ]; then
    files=(build/bin/resources/examples/MPMExample.kvcmd)
fi
exec build/bin/corvanta "${files[@]}"
