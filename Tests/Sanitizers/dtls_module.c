/* A library with thread-local storage of its own. Loaded with dlopen, it gets each thread's
   copy from malloc on first use, as Mesa's software driver (libLLVM) does in the GL tests. */
__thread void* dtls_slot;

void** dtls_slot_address(void) { return &dtls_slot; }
