#!/usr/bin/env bash
# Main-thread instructions per busy frame: callgrind counts only the frames BM_BusyFrame of
# bench/frame_bench.cpp measures (the world drawn into the 256 x 240 target and shown on the
# window; not the swap), on the main thread, divided by their number (SRV_BENCH_FRAMES,
# default 10). Shader compilation is left out: the benchmark draws its first frames unmeasured.
#
#   bench/frame_instructions.sh [BUILD_DIR] [WIDTH HEIGHT]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
width=${2:-768}
height=${3:-720}
bench=$build/bench/lumora_bench
command -v valgrind > /dev/null || { echo "frame_instructions: valgrind is not installed" >&2; exit 1; }

frames=${SRV_BENCH_FRAMES:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SRV_BENCH_FRAMES=$frames valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no \
    --callgrind-out-file="$work/out" "$bench" --benchmark_filter="BM_BusyFrame/$width/$height/" \
    > "$work/log" 2>&1

# Thread 1 is the main thread. The frames are fixed, so the total divides exactly: counting
# calls of the frame function instead missed the calls that switched collection on.
awk -v size="$width x $height" -v frames="$frames" '
    /^totals:/ { total = $2 }
    END { printf "%s: %d frames, %.0f main-thread instructions per frame\n", size, frames, total / frames }
' "$work/out-01"
