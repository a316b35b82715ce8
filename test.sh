#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-test/) and runs the whole test suite with CTest under its own X display.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/autogen.sh
corvanta_install_packages

jobs=${CORVANTA_JOBS:-$(nproc)}
corvanta_refresh_autogen build-test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANTA_SANITIZE=ON -DCORVANTA_BENCH=OFF >/dev/null
cmake --build build-test -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_odr_violation=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp"
cd build-test
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" "$@"
