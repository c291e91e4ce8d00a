// A function marked BASE_MULTI_VERSION is built twice, for processors with
// AVX2 and for any x86-64, and the loader picks one at start through a
// resolver that runs before the program does. A build under the thread
// sanitizer (PELLWYN_TSAN) builds each once, for any x86-64: the sanitizer's
// instrumented resolver would run before the sanitizer is set up, and the
// program would die before main.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(BASE_SINGLE_VERSION)
#define BASE_MULTI_VERSION __attribute__((target_clones("avx2", "default")))
#else
#define BASE_MULTI_VERSION
#endif
