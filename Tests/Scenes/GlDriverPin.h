// Keeps the GL driver libraries loaded until the process ends.
//
// The window library unloads the GL driver when it terminates. The sanitizers then lose the
// driver's frames: ThreadSanitizer stops the process when a library its suppressions name goes
// away, and LeakSanitizer can no longer match the driver's own allocations kept until exit
// against its suppressions. Holding one more reference to each loaded driver library avoids both.
// Call it once a GL context exists. Tests that start and stop the window library use it.
#pragma once

void PinGlDriverLibraries();
