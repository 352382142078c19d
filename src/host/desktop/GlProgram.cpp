/*
 * Builds the whole program in the constructor and stops at the first stage that fails, keeping its
 * message. The id is stored only after a successful link, so a nonzero id is what marks the object
 * usable. Construction and destruction both need the GL context current.
 */
#include "host/desktop/GlProgram.h"

#include <vector>

namespace {
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer non-empty and terminated even when the driver reports a log
    // length of 0.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}
}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, "vertex");
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, "fragment") : 0;
    if (vs && fs) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked)
            program_ = program;
        else {
            // The log belongs to the program, so it is read before the delete.
            error_ = "shader link failed: " + ProgramLog(program);
            glDeleteProgram(program);
        }
    }
    // A linked program keeps its code, and GL puts off deleting shaders that are still attached
    // until the program goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// Returns 0 on failure, with the message set and the shader already deleted, so the constructor
// frees only nonzero ids.
GLuint GlProgram::Compile(GLenum stage, const char* source, const char* stageName) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    error_ = std::string(stageName) + " shader compile failed: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
}
