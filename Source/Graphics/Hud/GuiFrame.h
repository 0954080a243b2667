// Whether a GUI frame is open (begun by the engine and not yet rendered). GUI calls outside one
// assert inside the GUI library, so drawing code that may run headless asks first.
#pragma once

bool IsGuiFrameOpen();
