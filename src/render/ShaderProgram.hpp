#pragma once

#include "render/Gl.hpp"

#include <string>

namespace tb::render {

// A linked GL program from GLSL sources without their version line: the header for the
// context (GLSL 3.30 core, or ES 3.00 with WebGL2) goes in front of both.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // Compiles and links; false with the reasons added to `error`.
    bool build(const std::string& header, const std::string& vertex, const std::string& fragment, std::string& error);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const;

    // The version header both GL 3.3 core and GLES 3 accept for the shaders, read from the
    // current context.
    static std::string headerForContext();

private:
    GLuint id_ = 0;
};

} // namespace tb::render
