// Whether a GL context is current on this thread. GPU objects are freed only while one is: the
// engine destroys the window before its systems, and GL calls without a context are not allowed.
#pragma once

bool HasCurrentGLContext();
