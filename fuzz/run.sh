#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for SECONDS (default 60), all
# at once, each on one core at low priority. Corpora grow in build-fuzz/fuzz/corpus/TARGET
# (seeded from the examples, the test fixtures and the stand-ins' output), findings land in
# build-fuzz/fuzz/findings/TARGET and each target's log in build-fuzz/fuzz/logs/TARGET.log;
# the status is 1 when anything was found.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
source scripts/packages.sh
source scripts/autogen.sh
# clang brings libFuzzer and its runtime with it.
CORVANTA_PACKAGES+=(clang)
corvanta_install_packages
cxx=$(command -v clang++-14 || command -v clang++)
cc=$(command -v clang-14 || command -v clang)

build=build-fuzz
jobs=${CORVANTA_JOBS:-4}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
corvanta_refresh_autogen "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCORVANTA_TESTS=OFF -DCORVANTA_BENCH=OFF -DCORVANTA_FUZZ=ON >/dev/null
targets=(fuzz_results_text fuzz_interpreter fuzz_expression fuzz_archive_step fuzz_date_phrase
         fuzz_property_list fuzz_commands_decode
         fuzz_keyed_archive fuzz_data_table fuzz_plot_document fuzz_color_text fuzz_print_settings
         fuzz_results_side fuzz_child_output)
if [[ $# -gt 0 ]]; then
    targets=("$@")
fi
cmake --build "$build" -j "$jobs" --target corvanta corvanta_resources TarvekMPM TarvekFEA "${targets[@]}"

out=$PWD/$build/fuzz
fuzz/seeds.sh "$PWD/$build" "$out/seeds"

# Leaks are findings too, but for those inside the third-party libraries that the tests'
# suppressions name (fontconfig keeps its caches to the end of the process).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_odr_violation=0:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs"
    # One forked worker per target: a finding is saved and the run goes on to its end.
    (cd "$out/findings/$t" && exec nice -n 10 "$out/bin/$t" "$out/corpus/$t" "$out/seeds/$t" \
        -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$out/findings/$t/" >"$out/logs/$t.log" 2>&1) &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || true
    t=${targets[$i]}
    # The fork mode's progress lines start with the executions so far.
    runs=$(grep -o '^#[0-9]*' "$out/logs/$t.log" | tail -1 | tr -d '#')
    found=$(find "$out/findings/$t" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    [[ $found -gt 0 ]] && status=1
    printf '%-22s executions %-10s findings %s\n' "$t" "${runs:-?}" "$found"
done
exit $status
