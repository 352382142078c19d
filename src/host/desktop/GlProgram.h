#pragma once
#include <epoxy/gl.h>

#include <string>

// A linked GLSL program. Construction compiles and links; on failure `ok()` is false
// and `error()` says which stage failed and the driver's log.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool ok() const { return program_ != 0; }
    const std::string& error() const { return error_; }
    GLuint id() const { return program_; }
    // Looked up once by the owner and cached; -1 when the driver optimised it away.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

private:
    GLuint Compile(GLenum stage, const char* source, const char* stageName);

    GLuint program_ = 0;
    std::string error_;
};
