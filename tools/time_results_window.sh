#!/bin/sh
# Opens a results file in the application as a user would and reports how long it took until
# the results window was on the screen, and the memory the process then held and had held at
# most; then the batch parse of the same file for comparison.
#
#   xvfb-run -a tools/time_results_window.sh build/bin/corvanta FILE.fea
#
# The window counts as shown once X has mapped a window whose name holds the file's name.
set -eu
program=$1
file=$2
name=$(basename "$file")

start=$(date +%s.%N)
"$program" "$file" >/dev/null 2>&1 &
pid=$!
shown=""
while kill -0 "$pid" 2>/dev/null; do
    if xwininfo -root -tree 2>/dev/null | grep -F "\"$name" | grep -vq "has no name"; then
        shown=$(date +%s.%N)
        break
    fi
    sleep 0.05
done
if [ -z "$shown" ]; then
    echo "the window did not appear" >&2
    exit 1
fi
# A moment for the first paint, then what the process holds.
sleep 1
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
hwm=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "window shown after $(echo "$shown - $start" | bc) s; holds $((rss / 1024)) MB, peak $((hwm / 1024)) MB"

start=$(date +%s.%N)
/usr/bin/time -f "%M" -o /tmp/batch_peak.$$ "$program" --batch "$file" >/dev/null
end=$(date +%s.%N)
echo "batch parse $(echo "$end - $start" | bc) s; peak $(( $(cat /tmp/batch_peak.$$) / 1024 )) MB"
rm -f /tmp/batch_peak.$$
