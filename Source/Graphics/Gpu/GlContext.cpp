/*
 * Asks GLFW for the calling thread's context; null means none.
 */
#include "Graphics/Gpu/GlContext.h"

#include <GLFW/glfw3.h>

bool HasCurrentGLContext()
{
    return glfwGetCurrentContext() != nullptr;
}
