#!/usr/bin/env bash
# The threaded tests under ThreadSanitizer, in build-tsan/: the plot windows with their frame
# export and particle value loader (meshplots), the results plots with the time plot and mesh
# x-y workers (xyplot), and the archive loaders (results). The system's Qt is not built for
# the sanitizer; tests/tsan.supp leaves out what it reports of Qt's own code, and any other
# report fails the run. Called by .ci/run after ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/autogen.sh
jobs=${CORVANTA_JOBS:-$(nproc)}
suites=(meshplots_tests xyplot_tests results_tests)

corvanta_refresh_autogen build-tsan
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_TSAN=ON -DCORVANTA_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target "${suites[@]}"

export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=0:exitcode=66:report_signal_unsafe=0:history_size=4:die_after_fork=0"
failed=0
for suite in "${suites[@]}"; do
    echo "== $suite under ThreadSanitizer"
    if ! xvfb-run -a -s "-screen 0 1280x1024x24" "build-tsan/tests/bin/$suite" --gtest_brief=1; then
        echo "$suite: failed or ThreadSanitizer reported a race" >&2
        failed=1
    fi
done
exit $failed
