#!/usr/bin/env bash
# The busy frame side by side: this engine (BM_BusyFrame of bench/frame_bench.cpp) and
# LOVE 11.4 (bench/love, Debian's `love`) on one virtual X display, taking turns in every
# repetition. Prints each pair's frames per second and, per window size, the median of the
# paired ratios (ours / LOVE). A measuring tool: no test or CI runs it.
#
#   bench/side_by_side.sh [BUILD_DIR] [REPETITIONS] [SECONDS_PER_RUN]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
repetitions=${2:-5}
seconds=${3:-3}
bench=$build/bench/lumora_bench

for tool in Xvfb love; do
    command -v "$tool" > /dev/null || { echo "side_by_side: $tool is not installed" >&2; exit 1; }
done
[ -x "$bench" ] || { echo "side_by_side: build lumora_bench in $build first" >&2; exit 1; }

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"

ours() {
    SDL_VIDEODRIVER=x11 "$bench" --benchmark_filter="BM_BusyFrame/$1/$2/" \
        --benchmark_min_time="$seconds" --benchmark_format=csv 2> /dev/null |
        awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); if ($i == "fps") c = i } }
                 NR == 2 { print $c }'
}

theirs() {
    love "$here/love" "$1" "$2" "$seconds" | awk '$1 == "fps" { print $2 }'
}

for size in "768 720" "1920 1080"; do
    read -r width height <<< "$size"
    : > "$work/ratios"
    for repetition in $(seq "$repetitions"); do
        a=$(ours "$width" "$height")
        b=$(theirs "$width" "$height")
        ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')
        echo "$ratio" >> "$work/ratios"
        printf '%s x %s  run %d: ours %7.1f fps  love %7.1f fps  ratio %s\n' \
            "$width" "$height" "$repetition" "$a" "$b" "$ratio"
    done
    median=$(sort -n "$work/ratios" | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    echo "$width x $height  median ratio ours / love: $median"
done
