#pragma once

// Shader program building shared by the GL backends.

#include <GLES3/gl3.h>

namespace engine {

/// Compiles and links a program from GLSL ES sources in the current context; 0 (with an error line naming
/// `what` and the driver's log) when a stage does not compile or the program does not link.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, const char* what);

}  // namespace engine
