#pragma once
// Compiling and linking GLSL programs with readable failures, and keeping linked programs between runs.
#include <epoxy/gl.h>

#include <filesystem>
#include <string>

namespace engine::detail {

/// Builds a program from vertex and fragment bodies (the shader header is prepended); throws
/// std::runtime_error with the driver's log, naming `name`, when compiling or linking fails.
///
/// With a `cacheDir`, the linked program is kept there as the driver's binary (one file per program,
/// named after `name` and a hash of the sources and the driver) and later runs load it instead of
/// compiling. A file that is damaged, from another driver or refused by this one is rebuilt from source;
/// a folder that cannot be written only costs the saving.
GLuint BuildProgram(const std::string& name, const char* vertexBody, const char* fragmentBody,
                    const std::filesystem::path& cacheDir = {});

/// Tells the driver that no shader will be compiled for a while, so it may free what its compiler keeps
/// (Mesa keeps the built-in functions' IR, several megabytes, for the life of the context otherwise).
/// Compiling again later still works: the driver builds what it needs anew. Does nothing where the call
/// does not exist (desktop GL before 4.1 without GL_ARB_ES2_compatibility).
void ReleaseShaderCompiler();

/// The file BuildProgram keeps the program `name` with these bodies in, under `cacheDir`, for the current
/// context's driver.
std::filesystem::path CachedProgramPath(const std::filesystem::path& cacheDir, const std::string& name,
                                        const char* vertexBody, const char* fragmentBody);

}  // namespace engine::detail
