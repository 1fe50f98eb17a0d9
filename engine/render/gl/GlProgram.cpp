/*
 * Turns two GLSL sources into one linked program for the current context. Each stage is compiled
 * on its own and reports 0 on failure, and linking runs only when both stage names are nonzero, so
 * callers test a single number.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <string>

namespace engine {
namespace {

GLuint compile(GLenum stage, const char* source, const char* what) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::error("GL: {} {} stage does not compile: {}", what, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
    const std::string phaseName = Trace::enabled() ? std::string("gl program ") + what : std::string();
    TracePhase phase(phaseName);
    // Both stages are compiled even if the first fails, so one run logs the errors of both.
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, what);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, what);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            Log::error("GL: {} program does not link: {}", what, log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program keeps its attached shaders alive, so deleting here only flags them until
    // the program goes. When one stage failed, this frees the other.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

}  // namespace engine
