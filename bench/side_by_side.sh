#!/usr/bin/env bash
# The busy frame side by side: this engine (BM_BusyFrame of bench/frame_bench.cpp: the game's
# own present, sharp scaling on, the picture 3 times as large at 768 x 720 and 4.4 times at
# 1920 x 1080) and LOVE 11.4 (bench/love, Debian's `love`, its canvas as large as fits the
# same window) on one virtual X display, taking turns in every repetition. Prints each pair's
# frames per second and CPU time per frame (every thread of the process) with the machine's
# load at the time and, per window size, the medians of the paired ratios: frames per second
# ours / LOVE, and CPU per frame LOVE / ours. On a machine shared with other work the second
# is the steadier figure. Last, the game's present alone at 1920 x 1080 against one opaque
# quad the size of the window, paired the same way. A measuring tool: no test or CI runs it.
#
#   bench/side_by_side.sh [BUILD_DIR] [REPETITIONS] [SECONDS_PER_RUN] [BUILD_TO_COMPARE]
#
# BUILD_TO_COMPARE, another build of lumora_bench (an older tree, say), runs its busy frame and
# present in every repetition too, so that before and after come from one run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
repetitions=${2:-5}
seconds=${3:-3}
compare=${4:-}
bench=$build/bench/lumora_bench

for tool in Xvfb love; do
    command -v "$tool" > /dev/null || { echo "side_by_side: $tool is not installed" >&2; exit 1; }
done
for folder in "$build" $compare; do
    [ -x "$folder/bench/lumora_bench" ] ||
        { echo "side_by_side: build lumora_bench in $folder first" >&2; exit 1; }
done

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"

# "FPS CPU_MS_PER_FRAME" of each engine; ours takes the benchmark's name too.
ours() {
    SDL_VIDEODRIVER=x11 "$bench" --benchmark_filter="$1/$2/$3/" \
        --benchmark_min_time="$seconds" --benchmark_format=csv 2> /dev/null |
        awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[$i] = i } }
                 NR == 2 { print $column["fps"], $column["cpu_time"] }'
}

ours_in() {
    bench=$1/bench/lumora_bench
    shift
    ours "$@"
}

theirs() {
    love "$here/love" "$1" "$2" "$seconds" 2> /dev/null |
        awk '{ value[$1] = $2 } END { print value["fps"], value["cpu_ms_per_frame"] }'
}

median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

load() {
    cut -d' ' -f1 /proc/loadavg
}

# pair LABEL FIRST SECOND NAME_1 NAME_2: runs the two commands in turn, REPETITIONS times, and
# prints each pair and the medians of the ratios (fps first / second, CPU second / first). With
# a build to compare, its run of FIRST ("before") takes its turn in each repetition too.
pair() {
    local label=$1 first=$2 second=$3 name=$4 peer=$5
    : > "$work/fps"
    : > "$work/cpu"
    : > "$work/before_fps"
    : > "$work/before_cpu"
    for repetition in $(seq "$repetitions"); do
        local before_load before_fps="" before_cpu="" line
        before_load=$(load)
        read -r our_fps our_cpu <<< "$(bench=$build/bench/lumora_bench; $first)"
        read -r their_fps their_cpu <<< "$($second)"
        if [ -n "$compare" ]; then
            read -r before_fps before_cpu <<< "$(bench=$compare/bench/lumora_bench; $first)"
        fi
        if [ -z "$our_cpu" ] || [ -z "$their_cpu" ] || { [ -n "$compare" ] && [ -z "$before_cpu" ]; }; then
            echo "$label  run $repetition: a run gave no figures, left out"
            continue
        fi
        ratios "$our_fps" "$our_cpu" "$their_fps" "$their_cpu" "$work/fps" "$work/cpu"
        line=$(printf '%s  run %d: %s %6.1f fps %6.2f ms CPU   %s %6.1f fps %6.2f ms CPU' \
            "$label" "$repetition" "$name" "$our_fps" "$our_cpu" "$peer" "$their_fps" "$their_cpu")
        if [ -n "$compare" ]; then
            ratios "$before_fps" "$before_cpu" "$their_fps" "$their_cpu" \
                "$work/before_fps" "$work/before_cpu"
            line+=$(printf '   before %6.1f fps %6.2f ms CPU' "$before_fps" "$before_cpu")
        fi
        echo "$line   load $before_load"
    done
    echo "$label  median ratios: fps $name / $peer $(median "$work/fps")," \
        "CPU per frame $peer / $name $(median "$work/cpu")"
    if [ -n "$compare" ]; then
        echo "$label  before:        fps before / $peer $(median "$work/before_fps")," \
            "CPU per frame $peer / before $(median "$work/before_cpu")"
    fi
}

# ratios FPS CPU PEER_FPS PEER_CPU FPS_FILE CPU_FILE
ratios() {
    awk -v a="$1" -v b="$3" 'BEGIN { printf "%.3f\n", a / b }' >> "$5"
    awk -v a="$2" -v b="$4" 'BEGIN { printf "%.3f\n", b / a }' >> "$6"
}

for size in "768 720" "1920 1080"; do
    read -r width height <<< "$size"
    pair "$width x $height" "ours BM_BusyFrame $width $height" "theirs $width $height" ours love
done
pair "present 1920 x 1080" "ours BM_Present 1920 1080" \
    "ours_in $build BM_WindowQuad 1920 1080" present quad
