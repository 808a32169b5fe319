#!/usr/bin/env bash
# CPU time per frame of the game's main menu, full screen at 1920 x 1080 on a virtual X
# display: the program as shipped, run from the build folder with an empty user folder (a first
# start is full screen; without a window manager an X server leaves the window at its first size,
# so a small one runs beside it). A preloaded shim counts the swaps, lets the boot logo pass, measures the
# process's CPU time (every thread, the software rasteriser's included) over the next frames,
# prints it per frame and ends the program. A measuring tool: no test or CI runs it.
#
#   bench/menu_frame_cost.sh [BUILD_DIR] [FRAMES]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
frames=${2:-120}
game=$build/game/sowmire_reda_vezorad
for tool in Xvfb matchbox-window-manager; do
    command -v "$tool" > /dev/null || { echo "menu_frame_cost: $tool is not installed" >&2; exit 1; }
done
[ -x "$game" ] && [ -d "$build/assets" ] ||
    { echo "menu_frame_cost: build the game and its assets in $build first" >&2; exit 1; }

work=$(mktemp -d)
cat > "$work/shim.c" << 'SHIM'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double seconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    static double first = -1.0, cpu_start, wall_start;
    static long counted = -1;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    const double now = seconds(CLOCK_MONOTONIC);
    if (first < 0.0) first = now;
    if (counted < 0) {
        if (now - first < atof(getenv("MENU_SKIP_SECONDS"))) return;
        counted = 0;
        cpu_start = seconds(CLOCK_PROCESS_CPUTIME_ID);
        wall_start = now;
        return;
    }
    if (++counted < atol(getenv("MENU_FRAMES"))) return;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_start;
    void (*drawable_size)(void*, int*, int*) =
        (void (*)(void*, int*, int*))dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize");
    int width = 0, height = 0;
    drawable_size(window, &width, &height);
    printf("main menu at %d x %d: %ld frames, %.2f ms of CPU per frame, %.1f frames per second\n",
           width, height, counted, 1000.0 * cpu / (double)counted,
           (double)counted / (now - wall_start));
    fflush(stdout);
    _exit(0);
}
SHIM
cc -O2 -shared -fPIC -o "$work/shim.so" "$work/shim.c" -ldl

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"
matchbox-window-manager -use_titlebar no 2> /dev/null &
manager=$!
trap 'kill "$manager" "$xvfb" 2> /dev/null; rm -rf "$work"' EXIT
sleep 0.5

mkdir -p "$work/data"
cd "$build"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    XDG_DATA_HOME="$work/data" MENU_SKIP_SECONDS=4 MENU_FRAMES="$frames" \
    LD_PRELOAD="$work/shim.so" timeout 300 "$game"
