#!/usr/bin/env bash
# Installs what is missing, builds the application (Release, in build/) and starts it,
# opening the files given.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
corvanta_install_packages

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF >/dev/null
cmake --build build

# With no file the MPM example will open here once commands documents open in windows; the batch
# mode interprets it already: build/bin/corvanta --batch build/bin/resources/examples/MPMExample.kvcmd
exec build/bin/corvanta "$@"
