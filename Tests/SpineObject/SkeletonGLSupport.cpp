// The graphics tests' GL scene (a hidden window, the engine's graphics system on it, a camera of
// one world unit per pixel) serves the skeleton drawing tests as well; it is compiled in from its
// home folder rather than repeated here.
#include "../Graphics/GraphicsTestSupport.cpp"
