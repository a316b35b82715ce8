#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by run.sh and test.sh; safe to run again (it only checks when nothing is missing).
set -euo pipefail

CORVANTA_PACKAGES=(
    cmake ninja-build g++ ccache
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-image-formats-plugins
    libgl-dev libglu1-mesa-dev freeglut3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libgl1-mesa-dri dbus tcsh
    libxml2-utils
    # zlib, which the PNG writer compresses with.
    zlib1g-dev
    python3 python3-numpy
    # The peer of the 2D plot benchmark (matplotlib's scatter).
    python3-matplotlib
    # pdftotext, which reads the plot window's PDF exports back in its tests.
    poppler-utils
    # desktop-file-validate, which checks the installed desktop entry in its test.
    desktop-file-utils
)

corvanta_install_packages() {
    local missing=()
    local p
    for p in "${CORVANTA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
            exit 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
