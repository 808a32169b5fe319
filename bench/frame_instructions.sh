#!/usr/bin/env bash
# Main-thread instructions per busy frame: callgrind counts only inside draw_busy_frame of
# bench/frame_bench.cpp (the world drawn into the 256 x 240 target and shown on the window;
# not the swap), on the main thread, divided by the frames drawn. Shader compilation is left
# out: each benchmark run draws its first frames outside that function.
#
#   bench/frame_instructions.sh [BUILD_DIR] [WIDTH HEIGHT]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
width=${2:-768}
height=${3:-720}
bench=$build/bench/lumora_bench
command -v valgrind > /dev/null || { echo "frame_instructions: valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --separate-threads=yes --compress-strings=no --compress-pos=no \
    --toggle-collect='*draw_busy_frame*' --callgrind-out-file="$work/out" \
    "$bench" --benchmark_filter="BM_BusyFrame/$width/$height/" --benchmark_min_time=3 \
    > "$work/log" 2>&1

# Thread 1 is the main thread; the frames are the calls of draw_busy_frame. (Counting the
# render() calls listed inside it counted four per frame.)
awk -v size="$width x $height" '
    /^totals:/ { total = $2 }
    /^cfn=/ { frame = ($0 ~ /draw_busy_frame/) }
    /^calls=/ { if (frame) { split($1, c, "="); frames += c[2] } frame = 0 }
    END {
        if (frames == 0) { print "frame_instructions: no frame was counted" > "/dev/stderr"; exit 1 }
        printf "%s: %d frames, %.0f main-thread instructions per frame\n", size, frames, total / frames
    }' "$work/out-01"
