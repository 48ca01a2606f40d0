#pragma once
// Compiling and linking GLSL programs with readable failures.
#include <epoxy/gl.h>

#include <string>

namespace engine::detail {

/// Builds a program from vertex and fragment bodies (the shader header is prepended); throws
/// std::runtime_error with the driver's log, naming `name`, when compiling or linking fails.
GLuint BuildProgram(const std::string& name, const char* vertexBody, const char* fragmentBody);

}  // namespace engine::detail
