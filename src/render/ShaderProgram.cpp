/*
 * Turns a pair of GLSL sources into a linked GL program: both stages are compiled with the same
 * header in front, then attached and linked, and the id is kept only once the link succeeds.
 * Compile and link logs are appended to the caller's string. A GL context must be current for each
 * step, and still when an object holding a program is destroyed.
 */
#include "render/ShaderProgram.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tb::render {
namespace {

GLuint compile(GLenum type, const std::string& source, std::string& error)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint okay = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &okay);
    if (okay != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL counts the terminating null in this length; the max keeps the buffer valid when it
        // reports 0.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error += (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram()
{
    if (id_)
        glDeleteProgram(id_);
}

std::string ShaderProgram::headerForContext()
{
    // GLSL ES 3.00 and GLSL 3.30 share everything the shaders use; only the header differs.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // ES contexts name "OpenGL ES" in their version string; a null string falls to the desktop
    // header.
    const bool es = version && std::string_view(version).find("OpenGL ES") != std::string_view::npos;
    return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

bool ShaderProgram::build(const std::string& header, const std::string& vertex, const std::string& fragment, std::string& error)
{
    // Both stages are compiled before either is checked, so one failed build reports the errors of
    // both.
    const GLuint vs = compile(GL_VERTEX_SHADER, header + vertex, error);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go with the program, so a failed link
    // has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint okay = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &okay);
    if (okay != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error += "link: " + log;
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

// Gives -1 for a name the linked program doesn't use; glUniform calls ignore that location.
GLint ShaderProgram::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

} // namespace tb::render
