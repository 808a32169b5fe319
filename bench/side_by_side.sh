#!/usr/bin/env bash
# The busy frame side by side: this engine (BM_BusyFrame of bench/frame_bench.cpp) and
# LOVE 11.4 (bench/love, Debian's `love`) on one virtual X display, taking turns in every
# repetition. Prints each pair's frames per second and CPU time per frame (every thread of the
# process) and, per window size, the medians of the paired ratios: frames per second ours / LOVE,
# and CPU per frame LOVE / ours. On a machine shared with other work the second is the steadier
# figure. A measuring tool: no test or CI runs it.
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

# "FPS CPU_MS_PER_FRAME" of each engine.
ours() {
    SDL_VIDEODRIVER=x11 "$bench" --benchmark_filter="BM_BusyFrame/$1/$2/" \
        --benchmark_min_time="$seconds" --benchmark_format=csv 2> /dev/null |
        awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[$i] = i } }
                 NR == 2 { print $column["fps"], $column["cpu_time"] }'
}

theirs() {
    love "$here/love" "$1" "$2" "$seconds" |
        awk '{ value[$1] = $2 } END { print value["fps"], value["cpu_ms_per_frame"] }'
}

median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for size in "768 720" "1920 1080"; do
    read -r width height <<< "$size"
    : > "$work/fps"
    : > "$work/cpu"
    for repetition in $(seq "$repetitions"); do
        read -r our_fps our_cpu <<< "$(ours "$width" "$height")"
        read -r their_fps their_cpu <<< "$(theirs "$width" "$height")"
        if [ -z "$our_cpu" ] || [ -z "$their_cpu" ]; then
            echo "$width x $height  run $repetition: a run gave no figures, left out"
            continue
        fi
        awk -v a="$our_fps" -v b="$their_fps" 'BEGIN { printf "%.3f\n", a / b }' >> "$work/fps"
        awk -v a="$our_cpu" -v b="$their_cpu" 'BEGIN { printf "%.3f\n", b / a }' >> "$work/cpu"
        printf '%s x %s  run %d: ours %6.1f fps %6.2f ms CPU   love %6.1f fps %6.2f ms CPU\n' \
            "$width" "$height" "$repetition" "$our_fps" "$our_cpu" "$their_fps" "$their_cpu"
    done
    echo "$width x $height  median ratios: fps ours / love $(median "$work/fps")," \
        "CPU per frame love / ours $(median "$work/cpu")"
done
