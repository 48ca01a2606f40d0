/*
 * Draws one FrameData at a time with OpenGL: meshes, background, blob shadows, transparent meshes
 * and particles, then the UI on top. Render first lets RenderQueue and UiGeometry turn the frame
 * into sorted CPU-side lists, then streams these into GL buffers and draws them. The pixels go
 * either straight into the window or into offscreen targets that are resolved and copied, as
 * DrawsIntoWindow decides. GL names and sizes live in one GlState, where a name of 0 means "not
 * created"; meshes, glyph textures and scene programs are created on first use. Every call, the
 * destructor included, needs the same GL context current.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Log.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/render/detail/RenderQueue.h"
#include "engine/render/detail/UiGeometry.h"

namespace engine {

// 16 floats of model matrix plus three vec3 make 25, or 100 bytes. DrawScene computes its
// attribute offsets by hand from this layout, so padding or a new field would shift what the
// shader reads.
static_assert(sizeof(InstanceData) == 25 * sizeof(float), "instance layout must match the vertex attributes");
// Position 3, normal 3 and colour 4 floats, as MeshFor describes them to GL.
static_assert(sizeof(Vertex) == 10 * sizeof(float), "vertex layout must match the vertex attributes");
// Four vec2 and two vec4, matching the `sizes` table in CreateBuffers.
static_assert(sizeof(UiVertex) == 16 * sizeof(float), "UI vertex layout must match the vertex attributes");

namespace detail {

namespace {

/// The shaders' sRGB decoding (gamma 2), done once per frame or batch instead of per pixel.
glm::vec3 ToLinear(glm::vec3 c) {
    // Clamped first because squaring would turn a negative channel bright: -0.5 would become 0.25
    // instead of 0.
    c = glm::max(c, glm::vec3(0.0f));
    return c * c;
}

// Looks for known software drivers in the renderer string. The constructor uses the answer only to
// pick a default sample count, so an unrecognised name just means multisampling stays on by
// default.
bool IsSoftwareRasteriser() {
    // GL returns null here when no context is current.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name == nullptr) {
        return false;
    }
    const std::string renderer(name);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (renderer.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// GL takes buffer offsets as pointers.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

/// Uploads `bytes` into a stream buffer, growing it when needed (orphaning keeps the driver from
/// waiting on the previous frame's use).
void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    // The buffer stays bound to `target` afterwards. For GL_ELEMENT_ARRAY_BUFFER that binding
    // belongs to the current vertex array, so the right one must be bound before the call.
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // Doubling keeps slowly growing frames from enlarging the buffer each time: at capacity
        // 1024, a need of 1500 bytes gives 2048, while a need of 5000 gives exactly 5000. The
        // capacity never shrinks.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Same size, fresh storage: the old contents are dropped, so everything the frame draws
        // has to be uploaded again.
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

// Per-particle data as vertex attributes 1 to 3 read it: ten tightly packed floats. The field
// order must match the offsets in CreateBuffers, and the shape travels as a float beside the
// rotation.
struct BillboardInstance {
    glm::vec4 positionSize;
    glm::vec4 colour;
    glm::vec2 rotationShape;
};

// Per-blob data for attributes 1 and 2. The second vector packs both ground radii and the strength
// into one attribute.
struct ShadowInstance {
    glm::vec3 centre;
    glm::vec3 radiiStrength;
};

}  // namespace

// Everything the renderer keeps between frames, GL objects included. It has no destructor of its
// own: GlRenderer's destructor deletes the GL objects.
struct GlState {
    // GPU copy of one library mesh; a `vao` of 0 marks a slot whose mesh has not been uploaded
    // yet.
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
    };
    // GPU copy of one font bucket's atlas. The version and size describe the last upload, and
    // AtlasTextureFor compares them with the font's to decide between no upload, an update in
    // place and a new allocation.
    struct AtlasTexture {
        GLuint texture = 0;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
    };
    // The mesh program and its uniform locations. The locations hold no usable values until
    // CreateScenePrograms has set `program`.
    struct Lit {
        GLuint program = 0;
        GLint viewProjection, colour, vertexColour, rim, rimColour, gloss, lightDir, lightColour, ambientSky,
            ambientGround, cameraPos, fogColour, fog;
    };

    std::shared_ptr<MeshLibrary> meshLibrary;
    std::shared_ptr<Font> font;
    std::filesystem::path programCache;
    bool present = true;
    /// The window's own framebuffer has a depth buffer, so an unframed frame without multisampling can be
    /// drawn straight into it (no render target, no copy).
    bool windowHasDepth = false;
    // Size of the rendered frame in pixels, which may differ from `windowSize`. Zero in either
    // direction means there is nothing to draw.
    int width = 0;
    int height = 0;
    // Zero means no separate window size was given, and the frame is then treated as filling the
    // window.
    glm::ivec2 windowSize{0};
    glm::ivec2 presentAt{0};
    int samples = 0;
    // True once a frame of the current size has been drawn; Resize clears it so ReadPixels does
    // not return pixels of fresh, undrawn targets.
    bool hasFrame = false;
    RenderStats stats;
    RenderQueue queue;
    UiGeometry ui;
    // The scratch vectors are members so their memory is reused from frame to frame.
    std::vector<BillboardInstance> billboardScratch;
    std::vector<ShadowInstance> shadowScratch;
    std::vector<GLenum> reportedErrors;

    // Without multisampling `sceneFbo` is the same object as `resolveFbo`, and when drawing
    // straight into the window both are 0. Render relies on this: unequal names mean a resolve is
    // needed.
    GLuint sceneFbo = 0, sceneColour = 0, sceneDepth = 0;
    GLuint resolveFbo = 0, resolveColour = 0;

    Lit lit;
    GLuint shadowProgram = 0, billboardProgram = 0, uiProgram = 0, backgroundProgram = 0;
    GLint shadowViewProjection = -1, shadowColour = -1;
    GLint billboardViewProjection = -1, billboardRight = -1, billboardUp = -1;
    GLint uiViewport = -1, uiAtlas = -1;
    GLint backgroundTop = -1, backgroundBottom = -1;

    GLuint emptyVao = 0;
    GLuint quadVbo = 0;
    GLuint instanceVbo = 0;
    std::size_t instanceCapacity = 0;
    GLuint shadowVao = 0, shadowVbo = 0;
    std::size_t shadowCapacity = 0;
    GLuint billboardVao = 0, billboardVbo = 0;
    std::size_t billboardCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::size_t uiVertexCapacity = 0, uiIndexCapacity = 0;
    GLuint blankTexture = 0;

    // Indexed by MeshId::index, with empty slots for meshes not drawn so far.
    std::vector<GpuMesh> meshes;
    std::array<AtlasTexture, Font::BucketCount> atlases{};

    void CreatePrograms();
    void CreateScenePrograms();
    void CreateBuffers();
    bool DrawsIntoWindow() const;
    void CreateTargets();
    void DestroyTargets();
    const GpuMesh& MeshFor(MeshId id);
    GLuint AtlasTextureFor(int bucket);
    void DrawScene(const FrameData& frame);
    void SetLitUniforms(const FrameData& frame, const glm::mat4& viewProjection);
    void DrawUi();
    void CheckErrors();
};

void GlState::CreatePrograms() {
    // Needs `programCache` to be set already, so the constructor fills in the description before
    // calling this.
    uiProgram = BuildProgram("ui", UiVertexSource, UiFragmentSource, programCache);
    uiViewport = glGetUniformLocation(uiProgram, "uViewport");
    uiAtlas = glGetUniformLocation(uiProgram, "uAtlas");

    backgroundProgram = BuildProgram("background", BackgroundVertex, BackgroundFragment, programCache);
    backgroundTop = glGetUniformLocation(backgroundProgram, "uTop");
    backgroundBottom = glGetUniformLocation(backgroundProgram, "uBottom");
}

// A splash is only UI over the background: the programs of meshes, shadows and particles are built at the
// first frame that has any (or at a warm-up), which takes their compile out of the wait for the first frame.
void GlState::CreateScenePrograms() {
    // The lit program's name doubles as the "already built" mark for all three programs, which
    // makes this cheap to call every frame.
    if (lit.program != 0) return;
    lit.program = BuildProgram("lit", LitVertex, LitFragment, programCache);
    auto u = [this](const char* name) { return glGetUniformLocation(lit.program, name); };
    lit.viewProjection = u("uViewProjection");
    lit.colour = u("uColour");
    lit.vertexColour = u("uVertexColour");
    lit.rim = u("uRim");
    lit.rimColour = u("uRimColour");
    lit.gloss = u("uGloss");
    lit.lightDir = u("uLightDir");
    lit.lightColour = u("uLightColour");
    lit.ambientSky = u("uAmbientSky");
    lit.ambientGround = u("uAmbientGround");
    lit.cameraPos = u("uCameraPos");
    lit.fogColour = u("uFogColour");
    lit.fog = u("uFog");

    shadowProgram = BuildProgram("shadow", ShadowVertex, ShadowFragment, programCache);
    shadowViewProjection = glGetUniformLocation(shadowProgram, "uViewProjection");
    shadowColour = glGetUniformLocation(shadowProgram, "uShadowColour");

    billboardProgram = BuildProgram("billboard", BillboardVertex, BillboardFragment, programCache);
    billboardViewProjection = glGetUniformLocation(billboardProgram, "uViewProjection");
    billboardRight = glGetUniformLocation(billboardProgram, "uRight");
    billboardUp = glGetUniformLocation(billboardProgram, "uUp");
    // These are the last programs the renderer builds: what the compiler keeps would stay resident for the
    // whole run (llvmpipe: 6-7 MB of peak memory) without ever being used again.
    ReleaseShaderCompiler();
}

// Creates the vertex arrays and buffers that do not depend on the frame size. Each vertex array
// remembers the buffer bound when glVertexAttribPointer was called, so the bind order below
// matters. Stream later replaces a buffer's storage but not its name, so these attribute setups
// stay valid.
void GlState::CreateBuffers() {
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes, as with the background triangle.
    glGenVertexArrays(1, &emptyVao);
    // No storage yet: its capacity starts at 0, so the first Stream with data allocates it. Its
    // attributes are set per batch in DrawScene.
    glGenBuffers(1, &instanceVbo);

    // One unit quad shared by shadows and billboards, as a strip.
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowVbo);
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Attribute 0 has already captured the quad buffer; from here on, pointers refer to the
    // instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, 1024, nullptr, GL_STREAM_DRAW);
    shadowCapacity = 1024;
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(0));
    // A divisor of 1 advances the attribute once per instance instead of once per corner, so all
    // four corners of a quad share one blob's data.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(sizeof(glm::vec3)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &billboardVao);
    glGenBuffers(1, &billboardVbo);
    glBindVertexArray(billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    // Billboards use corners of -0.5..0.5 so `size` is the full width: half the shared quad.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
    glBufferData(GL_ARRAY_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
    billboardCapacity = 4096;
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), Offset(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), Offset(sizeof(glm::vec4)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), Offset(2 * sizeof(glm::vec4)));
    glVertexAttribDivisor(3, 1);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
    uiVertexCapacity = 4096;
    // The index buffer binding is part of the vertex array's state, so this has to happen while
    // `uiVao` is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, 4096, nullptr, GL_STREAM_DRAW);
    uiIndexCapacity = 4096;
    constexpr GLsizei stride = sizeof(UiVertex);
    const std::size_t offsets[] = {offsetof(UiVertex, position), offsetof(UiVertex, local),
                                   offsetof(UiVertex, halfSize), offsetof(UiVertex, uv),
                                   offsetof(UiVertex, colour),   offsetof(UiVertex, radius)};
    // Floats per attribute, in the same order as `offsets`; together they are the 16 floats
    // asserted for UiVertex.
    const GLint sizes[] = {2, 2, 2, 2, 4, 4};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, Offset(offsets[i]));
    }
    // Unbound so that a later index buffer binding cannot replace the one stored in `uiVao`.
    glBindVertexArray(0);

    // Bound when a UI batch holds only shapes, so the sampler never reads an incomplete texture.
    const std::uint8_t white = 255;
    glGenTextures(1, &blankTexture);
    glBindTexture(GL_TEXTURE_2D, blankTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps; with only one level uploaded, the texture
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Decides whether a frame can skip the offscreen targets. A 1080x1920 frame in a 1080x2400 window
// is framed, because the bars around it need a separate copy step; a window size of 0 counts as
// unframed. The answer can change after SetPresentation, so Render asks again for every frame.
bool GlState::DrawsIntoWindow() const {
    const bool framed = windowSize.x > 0 && windowSize.y > 0 && windowSize != glm::ivec2(width, height);
    return present && windowHasDepth && samples == 0 && !framed;
}

// Rebuilds the offscreen targets for the current size and sample count. With a zero size, or when
// the window is drawn directly, it only deletes the old ones and leaves all names 0. Throws when
// the driver rejects the combination. Framebuffer 0 is bound afterwards, so callers must bind
// their own target again.
void GlState::CreateTargets() {
    DestroyTargets();
    if (width <= 0 || height <= 0 || DrawsIntoWindow()) {
        return;
    }
    // The resolve target holds the finished single-sample colour: the UI is drawn into it, and
    // presenting and ReadPixels read from it.
    glGenFramebuffers(1, &resolveFbo);
    glGenRenderbuffers(1, &resolveColour);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour);

    glGenRenderbuffers(1, &sceneDepth);
    if (samples > 1) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColour);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        // Colour and depth must have the same sample count, or the framebuffer is incomplete.
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    } else {
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        // `resolveFbo` is still bound from above, so the depth buffer is attached to it and it can
        // serve as the scene target as well.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        sceneFbo = resolveFbo;
    }
    // Must be read while the new framebuffer is still bound; after the next line it would describe
    // the window's.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("GlRenderer: render target " + std::to_string(width) + "x" +
                                 std::to_string(height) + " incomplete (status " + std::to_string(status) +
                                 ")");
    }
}

void GlState::DestroyTargets() {
    // Without multisampling both names refer to one framebuffer, which the next block deletes.
    if (sceneFbo != 0 && sceneFbo != resolveFbo) {
        glDeleteFramebuffers(1, &sceneFbo);
    }
    if (resolveFbo != 0) {
        glDeleteFramebuffers(1, &resolveFbo);
    }
    const GLuint buffers[] = {sceneColour, sceneDepth, resolveColour};
    for (GLuint b : buffers) {
        if (b != 0) {
            glDeleteRenderbuffers(1, &b);
        }
    }
    // Zeroing makes a repeated call do nothing, and tells Render and ReadPixels that no offscreen
    // target exists.
    sceneFbo = resolveFbo = sceneColour = sceneDepth = resolveColour = 0;
}

// Returns the GPU copy of a mesh, uploading it on first use. An upload happens once per id, so
// later changes to the library's data for that id are not picked up. The reference points into
// `meshes` and is invalidated when a call with a higher id resizes the vector.
const GlState::GpuMesh& GlState::MeshFor(MeshId id) {
    if (meshes.size() <= id.index) {
        meshes.resize(id.index + 1);
    }
    GpuMesh& gpu = meshes[id.index];
    if (gpu.vao != 0) {
        return gpu;
    }
    const MeshData& mesh = meshLibrary->Mesh(id);
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // Bound while the mesh's vertex array is current, which stores it there; drawing then needs
    // only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, colour)));
    // Instance attributes: enabled here, pointed at each batch's slice of the instance buffer at draw time.
    for (GLuint i = 3; i <= 9; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return gpu;
}

// Returns the texture for a UI batch, bringing it up to date with the font's atlas first. A
// negative bucket, a missing font or an atlas without pixels gives the blank texture. The caller
// still has to bind the result, because the blank one is returned without being bound.
GLuint GlState::AtlasTextureFor(int bucket) {
    if (bucket < 0 || !font) {
        return blankTexture;
    }
    const GlyphAtlas& atlas = font->Atlas(bucket);
    if (atlas.width == 0) {
        return blankTexture;
    }
    AtlasTexture& tex = atlases[static_cast<std::size_t>(bucket)];
    if (tex.texture == 0) {
        glGenTextures(1, &tex.texture);
        glBindTexture(GL_TEXTURE_2D, tex.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, tex.texture);
    // Glyphs added since the last upload change the version; an unchanged atlas costs only the
    // bind.
    if (tex.version != atlas.version) {
        // Rows of one-byte pixels are tightly packed. With GL's default alignment of 4, an atlas
        // whose width is not a multiple of 4 would be read skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (tex.width != atlas.width || tex.height != atlas.height) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.pixels.data());
            tex.width = atlas.width;
            tex.height = atlas.height;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RED, GL_UNSIGNED_BYTE,
                            atlas.pixels.data());
        }
        tex.version = atlas.version;
    }
    return tex.texture;
}

// Sets the values shared by all mesh batches of a frame. They are stored in the program object, so
// they still hold when DrawScene switches to other programs and returns for the transparent
// meshes.
void GlState::SetLitUniforms(const FrameData& frame, const glm::mat4& viewProjection) {
    glUseProgram(lit.program);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The shader gets the direction towards the light, so the vector is flipped: the default
    // (-0.5, -1, -0.4) becomes about (0.42, 0.84, 0.34). A zero vector cannot be normalised
    // without producing NaN, so it falls back to light from straight above.
    const glm::vec3 toLight = glm::length(frame.light.direction) > 0.0f
                                  ? -glm::normalize(frame.light.direction)
                                  : glm::vec3(0.0f, 1.0f, 0.0f);
    glUniform3fv(lit.lightDir, 1, glm::value_ptr(toLight));
    // Intensity multiplies after decoding, so doubling it doubles the linear light.
    const glm::vec3 lightColour = ToLinear(frame.light.colour) * frame.light.intensity;
    glUniform3fv(lit.lightColour, 1, glm::value_ptr(lightColour));
    const glm::vec3 sky = ToLinear(frame.ambient.sky) * frame.ambient.intensity;
    const glm::vec3 ground = ToLinear(frame.ambient.ground) * frame.ambient.intensity;
    glUniform3fv(lit.ambientSky, 1, glm::value_ptr(sky));
    glUniform3fv(lit.ambientGround, 1, glm::value_ptr(ground));
    glUniform3fv(lit.cameraPos, 1, glm::value_ptr(frame.camera.position));
    const glm::vec3 fogColour = ToLinear(frame.fogColour);
    glUniform3fv(lit.fogColour, 1, glm::value_ptr(fogColour));
    glUniform2f(lit.fog, frame.fogStart, frame.fogEnd);
}

// Draws everything except the UI into the bound framebuffer. Opaque meshes come first and write
// depth; the background fills what they left; shadows, transparent meshes and particles then blend
// over that, testing depth but not writing it. Render must have built `queue` from this same
// frame.
void GlState::DrawScene(const FrameData& frame) {
    const glm::mat4 viewProjection = frame.camera.projection * frame.camera.view;

    // The previous frame's blended passes leave blending on.
    glDisable(GL_BLEND);
    const auto& instances = queue.Instances();
    // One upload serves opaque and transparent batches alike; each batch later picks its slice by
    // `firstInstance`.
    Stream(GL_ARRAY_BUFFER, instanceVbo, instanceCapacity, instances.data(),
           instances.size() * sizeof(InstanceData));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    const bool lit3d = !queue.Opaque().empty() || !queue.Transparent().empty();
    // Programs must exist before uniforms are set or a batch is drawn. A frame with nothing but
    // background and UI leaves them unbuilt.
    if (lit3d || !queue.Shadows().empty() || !queue.BillboardOrder().empty()) CreateScenePrograms();
    if (lit3d) SetLitUniforms(frame, viewProjection);

    // Draws one batch with a single instanced call. Expects the lit program to be in use, since
    // the material uniforms below go to the current program.
    auto drawBatch = [&](const DrawBatch& batch) {
        const GpuMesh& gpu = MeshFor(batch.mesh);
        glBindVertexArray(gpu.vao);
        // MeshFor may have bound another vertex buffer, and the pointers below capture whichever
        // is bound now.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // OpenGL 3.3 and ES 3.0 have no draw call with a base instance, so the attribute pointers
        // are moved instead. A batch starting at instance 3 reads from byte 300.
        const std::size_t base = batch.firstInstance * sizeof(InstanceData);
        // A matrix attribute takes one slot per column: slots 3 to 6 at 0, 16, 32 and 48 bytes
        // from the base.
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  Offset(base + c * sizeof(glm::vec4)));
        }
        // Three vec3 follow the matrix in slots 7 to 9, at 64, 76 and 88 bytes from the base.
        for (GLuint c = 0; c < 3; ++c) {
            glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  Offset(base + sizeof(glm::mat4) + c * sizeof(glm::vec3)));
        }
        const Material& m = batch.material;
        // Only the colour is decoded; alpha is already a linear blend factor.
        const glm::vec4 colour{ToLinear(glm::vec3(m.colour)), m.colour.a};
        const glm::vec3 rimColour = ToLinear(m.rimColour) * 0.8f;
        glUniform4fv(lit.colour, 1, glm::value_ptr(colour));
        glUniform1f(lit.vertexColour, m.vertexColour ? 1.0f : 0.0f);
        glUniform1f(lit.rim, m.rim);
        glUniform3fv(lit.rimColour, 1, glm::value_ptr(rimColour));
        glUniform1f(lit.gloss, m.gloss);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++stats.drawCalls;
    };
    for (const DrawBatch& batch : queue.Opaque()) {
        drawBatch(batch);
    }

    // The sky after the meshes, depth-tested at the far plane: a software rasteriser shades only the
    // pixels no mesh covers instead of the whole screen once more.
    glDepthFunc(GL_LEQUAL);
    // The background sits at the far plane, where the cleared depth is also 1.0. The LEQUAL test
    // lets it pass there, while GL_LESS would reject it everywhere.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(backgroundProgram);
    glUniform3fv(backgroundTop, 1, glm::value_ptr(frame.backgroundTop));
    glUniform3fv(backgroundBottom, 1, glm::value_ptr(frame.backgroundBottom));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending keeps an opaque target opaque: a source alpha of
    // 0.5 over 1.0 gives 0.5 + 1.0 * 0.5 = 1.0. With the colour factors it would drop to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    if (!queue.Shadows().empty()) {
        shadowScratch.clear();
        for (const BlobShadow& s : queue.Shadows()) {
            shadowScratch.push_back({s.centre, {s.radii.x, s.radii.y, s.strength}});
        }
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the blobs slightly towards the viewer in depth, so they win against the ground
        // surface they lie on instead of flickering with it.
        glPolygonOffset(-1.0f, -1.0f);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform4fv(shadowColour, 1, glm::value_ptr(frame.shadowColour));
        glBindVertexArray(shadowVao);
        Stream(GL_ARRAY_BUFFER, shadowVbo, shadowCapacity, shadowScratch.data(),
               shadowScratch.size() * sizeof(ShadowInstance));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadowScratch.size()));
        ++stats.drawCalls;
        // Offset and culling are put back because the transparent meshes that follow expect the
        // mesh state.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    if (!queue.Transparent().empty()) {
        // The background and shadow passes switched programs. The frame's lit uniforms are still
        // stored in this one and need no second setup.
        glUseProgram(lit.program);
        for (const DrawBatch& batch : queue.Transparent()) {
            drawBatch(batch);
        }
    }

    if (!queue.BillboardOrder().empty()) {
        billboardScratch.clear();
        // The queue holds indices into `frame.billboards` in drawing order; copying in that order
        // keeps the blending order within the single instanced call.
        for (std::uint32_t index : queue.BillboardOrder()) {
            const Billboard& b = frame.billboards[index];
            billboardScratch.push_back(
                {glm::vec4(b.position, b.size), b.colour, {b.rotation, static_cast<float>(b.shape)}});
        }
        // The camera's right and up axes are the first two rows of the view matrix's rotation.
        const glm::mat4& view = frame.camera.view;
        // glm indexes by column first, so view[0][0], view[1][0], view[2][0] walks along the first
        // row.
        const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
        const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
        glDisable(GL_CULL_FACE);
        glUseProgram(billboardProgram);
        glUniformMatrix4fv(billboardViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // The shared quad spans -1..1; halving the axes makes `size` the full width.
        const glm::vec3 halfRight = right * 0.5f;
        const glm::vec3 halfUp = up * 0.5f;
        glUniform3fv(billboardRight, 1, glm::value_ptr(halfRight));
        glUniform3fv(billboardUp, 1, glm::value_ptr(halfUp));
        glBindVertexArray(billboardVao);
        Stream(GL_ARRAY_BUFFER, billboardVbo, billboardCapacity, billboardScratch.data(),
               billboardScratch.size() * sizeof(BillboardInstance));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboardScratch.size()));
        ++stats.drawCalls;
    }
    // Depth writes are turned back on because glClear obeys the mask as well.
    glDepthMask(GL_TRUE);
}

// Draws the UI batches in list order into the bound framebuffer, with no depth test, so later
// entries cover earlier ones. It relies on the viewport Render has set to the frame size.
void GlState::DrawUi() {
    if (ui.Indices().empty()) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(uiViewport, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uiAtlas, 0);
    glActiveTexture(GL_TEXTURE0);
    // Must precede the index upload: Stream binds the index buffer into whichever vertex array is
    // current.
    glBindVertexArray(uiVao);
    Stream(GL_ARRAY_BUFFER, uiVbo, uiVertexCapacity, ui.Vertices().data(),
           ui.Vertices().size() * sizeof(UiVertex));
    Stream(GL_ELEMENT_ARRAY_BUFFER, uiIbo, uiIndexCapacity, ui.Indices().data(),
           ui.Indices().size() * sizeof(std::uint32_t));
    for (const UiBatch& batch : ui.Batches()) {
        glBindTexture(GL_TEXTURE_2D, AtlasTextureFor(batch.atlas));
        // With an index buffer bound, the pointer argument is a byte offset: a first index of 6
        // means byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       Offset(batch.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
}

void GlState::CheckErrors() {
    // GL can hold several error flags at once, so this reads until none is left.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        // Each error code is logged once per renderer, so a mistake repeated every frame does not
        // flood the log.
        if (std::find(reportedErrors.begin(), reportedErrors.end(), e) != reportedErrors.end()) {
            continue;
        }
        reportedErrors.push_back(e);
        Log::ErrorF("<color=red>GlRenderer: OpenGL error 0x{:04X} while rendering</color>", e);
    }
}

}  // namespace detail

// Checks the context, settles sample count and drawing path, then creates the GL objects needed
// for a first frame. The targets come last because their layout depends on the size, samples and
// window depth found before. Throws when the mesh library is missing, the context is too old or a
// target cannot be made.
GlRenderer::GlRenderer(const GlRendererDesc& desc) : gl(std::make_unique<detail::GlState>()) {
    if (!desc.meshes) {
        throw std::runtime_error("GlRenderer: a mesh library is required");
    }
    // The version is encoded as ten times major plus minor, so 33 stands for 3.3.
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        throw std::runtime_error("GlRenderer: OpenGL 3.3 core or OpenGL ES 3.0 needed, the context offers " +
                                 ContextDescription());
    }
    gl->meshLibrary = desc.meshes;
    gl->font = desc.font;
    gl->programCache = desc.programCache;
    gl->present = desc.present;
    gl->width = std::max(desc.width, 0);
    gl->height = std::max(desc.height, 0);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A negative request means automatic: no multisampling on a software rasteriser, 4 samples
    // otherwise.
    const int wanted = desc.samples < 0 ? (detail::IsSoftwareRasteriser() ? 0 : 4) : desc.samples;
    // A request for 1 sample becomes 0, the value DrawsIntoWindow tests for. A request for 8 on
    // hardware offering 4 gives 4.
    gl->samples = wanted > 1 ? std::min(wanted, static_cast<int>(maxSamples)) : 0;
    if (gl->present) {
        GLint depthBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
        // Some drivers report an error instead of zero bits for a window without depth.
        while (glGetError() != GL_NO_ERROR) {
        }
        // With fewer bits, frames go through an offscreen target, which has its own 24-bit depth
        // buffer.
        gl->windowHasDepth = depthBits >= 16;
    }
    try {
        gl->CreatePrograms();
        gl->CreateBuffers();
        gl->CreateTargets();
    } catch (...) {
        gl->DestroyTargets();
        throw;
    }
    gl->CheckErrors();
}

GlRenderer::~GlRenderer() {
    auto& s = *gl;
    s.DestroyTargets();
    for (const auto& m : s.meshes) {
        // Slots that were never uploaded own nothing.
        if (m.vao == 0) {
            continue;
        }
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (const auto& a : s.atlases) {
        if (a.texture != 0) {
            glDeleteTextures(1, &a.texture);
        }
    }
    glDeleteTextures(1, &s.blankTexture);
    const GLuint vaos[] = {s.emptyVao, s.shadowVao, s.billboardVao, s.uiVao};
    glDeleteVertexArrays(4, vaos);
    const GLuint buffers[] = {s.quadVbo, s.instanceVbo, s.shadowVbo, s.billboardVbo, s.uiVbo, s.uiIbo};
    glDeleteBuffers(6, buffers);
    // The scene programs may never have been built; GL ignores a delete of program 0.
    for (GLuint p : {s.lit.program, s.shadowProgram, s.billboardProgram, s.uiProgram, s.backgroundProgram}) {
        glDeleteProgram(p);
    }
}

// Builds the draw lists, draws the scene, resolves it, adds the UI and copies the result to the
// window if needed. A zero-sized frame is still counted but draws nothing. Buffer swapping is left
// to the caller.
void GlRenderer::Render(const FrameData& frame) {
    auto& s = *gl;
    // The frame count is the one statistic that survives the reset.
    const std::uint64_t frames = s.stats.frames + 1;
    s.stats = RenderStats{};
    s.stats.frames = frames;
    s.stats.drawItems = static_cast<int>(frame.items.size());
    if (s.width == 0 || s.height == 0) {
        return;
    }

    s.queue.Build(frame, *s.meshLibrary, s.height);
    // The font is optional, so a null pointer can be passed here.
    s.ui.Build(frame.ui, s.font.get());
    s.stats.visibleItems = s.queue.Visible();
    s.stats.culledItems = s.queue.Culled();
    s.stats.invalidItems = s.queue.Invalid();
    s.stats.opaqueBatches = static_cast<int>(s.queue.Opaque().size());
    s.stats.transparentItems = static_cast<int>(s.queue.Transparent().size());
    s.stats.shadows = static_cast<int>(s.queue.Shadows().size());
    s.stats.billboards = static_cast<int>(s.queue.BillboardOrder().size());
    s.stats.culledBillboards = s.queue.CulledBillboards();
    s.stats.uiQuads = s.ui.Quads();
    s.stats.textRuns = s.ui.TextRuns();
    s.stats.glyphs = s.ui.Glyphs();
    s.stats.uiBatches = static_cast<int>(s.ui.Batches().size());

    const bool direct = s.DrawsIntoWindow();
    // A resize or a new presentation may have switched between the window and the render targets.
    if (direct == (s.resolveFbo != 0)) {
        // Targets exist but are not wanted, or are wanted but missing. This has to run before the
        // bind below, since CreateTargets leaves framebuffer 0 bound.
        s.CreateTargets();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : s.sceneFbo);
    glViewport(0, 0, s.width, s.height);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    // Colour is not cleared, because the background pass covers every pixel the meshes leave open.
    glClear(GL_DEPTH_BUFFER_BIT);
    s.DrawScene(frame);
    if (s.sceneFbo != s.resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
        // Averages the samples into the resolve target. A multisampled blit cannot move or scale
        // the image, so placing it in the window takes a second blit further down.
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, s.resolveFbo);
    }
    // The UI smooths its own edges, so it goes on after the resolve: one sample per pixel instead of four.
    s.DrawUi();
    if (s.present && !direct) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool framed =
            s.windowSize.x > 0 && s.windowSize.y > 0 && s.windowSize != glm::ivec2(s.width, s.height);
        if (framed) {
            // The sides of a letterboxed frame get the scene's own sky, so the frame reads as a phone's
            // screen.
            glViewport(0, 0, s.windowSize.x, s.windowSize.y);
            // The UI pass may have been skipped, so the state it would have set cannot be relied
            // on here.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glUseProgram(s.backgroundProgram);
            glUniform3fv(s.backgroundTop, 1, glm::value_ptr(frame.backgroundTop));
            glUniform3fv(s.backgroundBottom, 1, glm::value_ptr(frame.backgroundBottom));
            glBindVertexArray(s.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // Window position of the frame's lower left corner, in GL's bottom-up pixels. The copy is
        // never scaled.
        const glm::ivec2 at = framed ? s.presentAt : glm::ivec2(0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.resolveFbo);
        glBlitFramebuffer(0, 0, s.width, s.height, at.x, at.y, at.x + s.width, at.y + s.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    s.hasFrame = true;
#if defined(DROWSEL_DEBUG_BUILD)
    s.CheckErrors();
#endif
}

// Renders a small made-up frame so that programs, buffers and glyphs are prepared before the first
// real one. Without a mesh it contains only background and UI, so the scene programs stay unbuilt.
// It overwrites the current target like any frame, and does nothing useful while the size is zero.
void GlRenderer::WarmUp(std::optional<MeshId> mesh) {
    FrameData frame;
    // Placed five units from the origin and looking at it, so items and sprites left at their
    // default position are in view.
    frame.camera.position = {0.0f, 0.0f, 5.0f};
    frame.camera.view = glm::lookAt(frame.camera.position, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    frame.camera.projection = glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, 50.0f);
    if (mesh) {
        DrawItem item;
        item.mesh = *mesh;
        item.shadow = true;
        frame.items.push_back(item);
        // The same mesh again at half alpha; the first copy in the list is unaffected because
        // push_back stored its own.
        item.material.colour.a = 0.5f;
        frame.items.push_back(item);
        for (const SpriteShape shape :
             {SpriteShape::SoftCircle, SpriteShape::Star, SpriteShape::Confetti, SpriteShape::LetterZ}) {
            Billboard sprite;
            sprite.shape = shape;
            frame.billboards.push_back(sprite);
        }
    }
    for (const UiShape shape : {UiShape::Rect, UiShape::RoundedRect, UiShape::Panel, UiShape::Circle}) {
        UiQuad quad;
        quad.size = {32.0f, 32.0f};
        quad.shape = shape;
        quad.radius = 8.0f;
        frame.ui.emplace_back(quad);
    }
    TextRun text;
    text.text = "Aa";
    frame.ui.emplace_back(text);
    // Saved and restored so the warm-up shows up neither in the statistics nor in the frame count.
    const RenderStats kept = gl->stats;
    Render(frame);
    gl->stats = kept;
}

// Returns the last frame as RGBA rows from top to bottom, or an empty image when none has been
// drawn at the current size. When frames go straight into the window it reads the back buffer,
// whose contents are undefined after a swap, so call it before swapping.
Image GlRenderer::ReadPixels() {
    auto& s = *gl;
    Image image;
    if (!s.hasFrame || s.width == 0 || s.height == 0) {
        return image;
    }
    image.width = s.width;
    image.height = s.height;
    const std::size_t row = static_cast<std::size_t>(s.width) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(s.height));
    // Tests for existing targets instead of calling DrawsIntoWindow, because a SetPresentation
    // since the last Render may have changed that answer but not where the pixels are.
    const bool direct = s.resolveFbo == 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, direct ? 0 : s.resolveFbo);
    if (direct) {
        glReadBuffer(GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images run top to bottom.
    image.pixels.resize(flipped.size());
    // With a height of 3, output rows 0, 1, 2 come from GL rows 2, 1, 0.
    for (int y = 0; y < s.height; ++y) {
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row],
                    &flipped[static_cast<std::size_t>(s.height - 1 - y) * row], row);
    }
    return image;
}

// Negative sizes count as 0. An unchanged size keeps targets and last frame; any other size
// rebuilds the targets at once and can throw if the driver rejects them.
void GlRenderer::Resize(int width, int height) {
    auto& s = *gl;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == s.width && height == s.height) {
        return;
    }
    s.width = width;
    s.height = height;
    s.hasFrame = false;
    s.CreateTargets();
}

// Only stores the values; the next Render applies them and creates or drops the offscreen targets
// to match. A window size of 0 in either direction turns framing off, and `at` is then ignored.
void GlRenderer::SetPresentation(glm::ivec2 windowSize, glm::ivec2 at) {
    gl->windowSize = glm::max(windowSize, glm::ivec2(0));
    gl->presentAt = at;
}

bool GlRenderer::DrawsIntoWindow() const {
    return gl->DrawsIntoWindow();
}

// Refers to the live counters, which the next Render overwrites; copy them to compare frames.
const RenderStats& GlRenderer::Stats() const {
    return gl->stats;
}

// The count in use after automatic choice and clamping, not the one requested.
int GlRenderer::Samples() const {
    return gl->samples;
}

// Blocks until the GPU has completed all commands issued so far.
void GlRenderer::Finish() {
    glFinish();
}

// Version and renderer strings for messages. GL returns null without a current context, and each
// missing part then reads "?".
std::string GlRenderer::ContextDescription() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version != nullptr ? version : "?") + " | " + (renderer != nullptr ? renderer : "?");
}

}  // namespace engine
