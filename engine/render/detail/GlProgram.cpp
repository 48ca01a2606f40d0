/*
 * Turns a pair of GLSL bodies into a linked program, going through a disk cache when one is
 * wanted. BuildProgram works out the file with CachedProgramPath and tries LoadCached; a result of
 * 0 sends it on to Compile for both stages, the link and then SaveCached. Trouble with a cached
 * file never reaches the caller, while compile and link failures throw. The GL calls act on the
 * current context, so one must be current on the calling thread.
 */
#include "engine/render/detail/GlProgram.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Fnv1a.h"
#include "engine/base/KeptFile.h"
#include "engine/base/Log.h"
#include "engine/render/detail/GlShaders.h"

namespace engine::detail {

namespace {

// The reported length counts the terminator and is 0 when there is no log. Keeping at least one
// zeroed byte makes that case read as an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

// Hands the driver two strings, header first, because #version has to precede all other code. The
// caller owns the returned shader; on failure the log is fetched before the shader is deleted,
// then thrown.
GLuint Compile(const std::string& name, GLenum stage, const char* body) {
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {ShaderHeader, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error("GlRenderer: " + name +
                                 (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

// A cached program is the driver's binary format, then its binary, in a kept file: the file's checksum
// catches a torn or damaged file before the driver sees it (not every driver survives garbage handed to
// glProgramBinary).
constexpr KeptFile::Magic Magic{'D', 'R', 'W', 'P', 'R', 'O', 'G', '2'};
// Driver binaries run to tens of kilobytes; a length far beyond that is a damaged file.
constexpr std::size_t MaxBinaryBytes = 64u << 20;

// glGetString returns null on failure, and a string_view must not be built from null.
std::string_view GlString(GLenum which) {
    const auto* text = reinterpret_cast<const char*>(glGetString(which));
    return text != nullptr ? text : "";
}

// epoxy gives versions as ten times major plus minor: 41 is desktop 4.1, 30 is ES 3.0. A driver
// may have the calls and still offer no format, so the count is checked too.
bool BinariesSupported() {
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if (desktop ? version < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary") : version < 30) {
        return false;
    }
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

GLuint LoadCached(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is the normal first run, so it returns before the message about damage.
    if (!std::filesystem::exists(file, ec)) {
        return 0;
    }
    const auto kept = KeptFile::Read(file, Magic, 0, sizeof(GLenum) + MaxBinaryBytes);
    // The payload must hold more than the format, which also keeps the binary length computed
    // below at 1 or more.
    if (!kept || kept->size() <= sizeof(GLenum)) {
        Log::InfoF("GlRenderer: the cached program {} is damaged; building it again",
                   file.filename().string());
        return 0;
    }
    GLenum format = 0;
    std::memcpy(&format, kept->data(), sizeof format);
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, kept->data() + sizeof format,
                    static_cast<GLsizei>(kept->size() - sizeof format));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary (a driver update, another GPU) may also raise an error; it is no fault of the frame.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        Log::InfoF("GlRenderer: the driver refused the cached program {}; building it again",
                   file.filename().string());
        return 0;
    }
    return program;
}

void SaveCached(GLuint program, const std::filesystem::path& file) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // The same limit as in LoadCached, so no file is written that a later run would turn down for
    // its size.
    if (length <= 0 || static_cast<std::size_t>(length) > MaxBinaryBytes) {
        return;
    }
    GLenum format = 0;
    std::vector<unsigned char> bytes(sizeof format + static_cast<std::size_t>(length));
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof format);
    if (written <= 0) {
        return;
    }
    // The format is known only after glGetProgramBinary, so its place at the front was left free
    // and is filled now.
    std::memcpy(bytes.data(), &format, sizeof format);
    bytes.resize(sizeof format + static_cast<std::size_t>(written));
    // An unwritable folder only loses the keeping: the next run builds the program again.
    KeptFile::Write(file, Magic, 0, bytes);
}

}  // namespace

void ReleaseShaderCompiler() {
    // The call comes from OpenGL ES 2.0, hence ES contexts need no version test.
    const bool available = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 ||
                           epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
    if (available) glReleaseShaderCompiler();
}

// The hash covers the header, both bodies and the driver's strings, so a change in one of them
// leads to another file name and the old file is no longer looked up. Needs a current context for
// those strings.
std::filesystem::path CachedProgramPath(const std::filesystem::path& cacheDir, const std::string& name,
                                        const char* vertexBody, const char* fragmentBody) {
    Fnv1a hash;
    hash.Bytes(ShaderHeader);
    for (std::string_view part : {std::string_view(vertexBody), std::string_view(fragmentBody),
                                  GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION)}) {
        // The separator keeps ("ab", "c") and ("a", "bc") apart.
        hash.Bytes("\x1f").Bytes(part);
    }
    // Padded to 16 hex digits: a hash of 0xab gives name-00000000000000ab.glprogram.
    return cacheDir / fmt::format("{}-{:016x}.glprogram", name, hash.Value());
}

GLuint BuildProgram(const std::string& name, const char* vertexBody, const char* fragmentBody,
                    const std::filesystem::path& cacheDir) {
    // With no folder given, the test stops before asking the driver anything.
    const bool cached = !cacheDir.empty() && BinariesSupported();
    const std::filesystem::path file =
        cached ? CachedProgramPath(cacheDir, name, vertexBody, fragmentBody) : std::filesystem::path();
    if (cached) {
        if (const GLuint program = LoadCached(file); program != 0) {
            return program;
        }
    }
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    } catch (...) {
        // The vertex shader already exists when the fragment shader fails, and nobody else would
        // delete it.
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    if (cached) {
        // The hint takes effect at the next link, so it must be set before glLinkProgram.
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error("GlRenderer: " + name +
                                 " program does not link: " + std::string(log.data()));
    }
    if (cached) {
        SaveCached(program, file);
    }
    return program;
}

}  // namespace engine::detail
