/* Puts the main thread's block of a dlopen'ed library's thread-local storage 16 bytes into a
   page, then exits under the leak checker.
   The leak checker of GCC 12 takes such a block for an old glibc's TLS block and reads a
   {size, start} header from the 16 bytes before it; under AddressSanitizer those bytes are
   the allocator's chunk header, so at exit it scans a bogus range and its tracer dies:
       Tracer caught signal 11: addr=0x... pc=... sp=...
       ==N==LeakSanitizer has encountered a fatal error.
   Usage: dtls_probe <module.so> [steer|leak|tlsheld]
     steer    the block lands 16 bytes into a page (the fault)
     leak     a plain leak: the leak checker must still report it
     tlsheld  a block reachable only from the library's thread-local slot: no leak */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void* held[8192];

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s <module.so> [steer|leak|tlsheld]\n", argv[0]);
        return 2;
    }
    const char* mode = argc > 2 ? argv[2] : "steer";
    void* module = dlopen(argv[1], RTLD_NOW);
    if (module == NULL)
    {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    void** (*slotAddress)(void) = (void** (*)(void))dlsym(module, "dtls_slot_address");
    if (slotAddress == NULL)
    {
        fprintf(stderr, "%s has no dtls_slot_address\n", argv[1]);
        return 2;
    }
    if (strcmp(mode, "steer") == 0)
    {
        /* Blocks of the slot's size come one after the other from the thread's cache: take
           them until the next one starts 16 bytes into a page. */
        uintptr_t previous = (uintptr_t)malloc(sizeof(void*));
        held[0] = (void*)previous;
        for (int i = 1; i < 8192; ++i)
        {
            uintptr_t block = (uintptr_t)malloc(sizeof(void*));
            held[i] = (void*)block;
            if (((block + (block - previous)) & 0xfff) == 0x10)
                break;
            previous = block;
        }
    }
    /* The first use allocates this thread's copy. */
    void** slot = slotAddress();
    fprintf(stderr, "thread-local block at %p\n", (void*)slot);
    if (strcmp(mode, "tlsheld") == 0)
        *slot = malloc(100);
    if (strcmp(mode, "leak") == 0)
    {
        void* volatile lost = malloc(100);
        lost = NULL;
    }
    return 0;
}
