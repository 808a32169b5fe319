#pragma once
// Turns callgrind's collection on and off around the part of a frame being counted; a no-op
// where valgrind's headers are not installed or the program runs outside callgrind.

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SRV_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define SRV_TOGGLE_COLLECT() ((void)0)
#endif
