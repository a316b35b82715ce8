#!/usr/bin/env bash
# Installs what is missing, builds the application (Release, in build/) and starts it,
# opening the files given, or the MPM example when none is given.
set -euo pipefail

# The files are named from where the user stands; the build runs from the project folder.
files=()
for a in "$@"; do
    if [[ "$a" != -* && -e "$a" ]]; then
        files+=("$(realpath -- "$a")")
    else
        files+=("$a")
    fi
done

cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/autogen.sh
corvanta_install_packages

corvanta_refresh_autogen build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF >/dev/null
cmake --build build

if [[ ${#files[@]} -eq 0 ]]; then
    # The copy beside the application, so that the example in the source tree stays as it is.
    files=("$PWD/build/bin/resources/examples/MPMExample.kvcmd")
fi
exec build/bin/corvanta "${files[@]}"
