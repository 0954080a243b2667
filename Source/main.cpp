// Process entry: create the engine, run its frame loop until it asks to stop, delete it.
#include <cstdio>

int main()
{
    std::puts("Orbrisk: engine not yet wired in.");
    return 0;
}
