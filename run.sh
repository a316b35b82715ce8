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

jobs=${CORVANTA_JOBS:-$(nproc)}
corvanta_refresh_autogen build
# The tests stay configured in this folder (the Release run of the suite uses it too), but only
# what the application runs from is built here: `cmake --build build` builds the rest.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target corvanta_application -j "$jobs"

if [[ ${#files[@]} -eq 0 ]]; then
    # An untitled copy of the example, as the New menu gives it: saving asks where, so nothing
    # the user saves lands in the build folder, which every build overwrites.
    files=(--new "MPM Example - MPMExample")
fi
exec build/bin/corvanta "${files[@]}"
