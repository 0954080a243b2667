/* Moves the heap of a sanitized GL test by whole chunks, to put the main thread's libLLVM TLS
   block where the leak checker misreads it (see dtls_probe.c) and so replay the fault in a
   real test. Right after Mesa's software driver is loaded, SHIFT_COUNT 24-byte blocks (one
   48-byte chunk each, the chunk size of that TLS block) are taken and kept.
   Build and use (it must come before the sanitizer runtime, hence the link-order option):
     gcc -shared -fPIC -O1 -o /tmp/heap_shift.so Tests/Sanitizers/heap_shift.c -ldl
     cd build-asan/run && SHIFT_COUNT=45 LP_NUM_THREADS=4 LIBGL_ALWAYS_SOFTWARE=1 \
       LD_PRELOAD=/tmp/heap_shift.so:/usr/lib/x86_64-linux-gnu/libasan.so.8 \
       ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:verbosity=2 \
       LSAN_OPTIONS=suppressions=../../Tests/Sanitizers/lsan.supp \
       ../Tests/tests_gamestates_gl --gtest_filter=ScreenTest.IntroTimeline
   verbosity=2 prints the block's address ("{0xc,0x0} => 0x..."); each block moves it one chunk
   (0x30) up. The fault needs it to end in 010: then "glibc >=2.19 suspected; tls={0xc5d ...}"
   follows and the test, once passed, dies at exit with "Tracer caught signal 11: addr=0xc60".
   The count that gets there depends on the tree and the environment (45 above, in Dec 2026). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

/* Kept where the compiler cannot drop the blocks, nor the leak checker lose them. */
void* heap_shift_held[8192];

void* dlopen(const char* file, int mode)
{
    static void* (*next)(const char*, int);
    static int shifted;
    if (next == NULL)
        next = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
    void* handle = next(file, mode);
    if (file != NULL && strstr(file, "swrast_dri") != NULL && !shifted)
    {
        shifted = 1;
        const char* count = getenv("SHIFT_COUNT");
        for (int i = 0, n = count != NULL ? atoi(count) : 0; i < n && i < 8192; ++i)
            heap_shift_held[i] = malloc(24);
    }
    return handle;
}
