#pragma once
// OpenGL and window-system queries of the window set-up, each on the calling
// thread's current context (the window's, once it is active).

#include <string>

namespace tq {

// Loads the OpenGL extensions with GLEW (experimental switch on). On failure
// prints "glewInit failed: " and GLEW's reason to standard error and returns
// false; the caller ends the process.
bool InitialiseGlew();

// The driver can tie buffer swaps to the display (GLX swap control).
bool HasSwapControl();

// The current context's GL_VENDOR and GL_RENDERER texts (empty without one).
std::string GlVendor();
std::string GlRenderer();

}  // namespace tq
