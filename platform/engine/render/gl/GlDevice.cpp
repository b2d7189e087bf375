/*
 * Draws a whole RenderFrame with OpenGL. Init links the programs and makes the fixed buffers and
 * vertex layouts; Draw then takes each camera pass through its shadow maps, opaque meshes, sky,
 * particles, transparent meshes and interface, with the frame's overlay last. Meshes and textures
 * are uploaded when first drawn, found again by id, and freed by a periodic sweep once their
 * owners are gone. Use remembers the program and material last bound, so the drawing methods set
 * uniforms only on a change, and it counts the calls for the frame's figures. The GL context must
 * be current throughout, destruction included.
 */
#include "platform/engine/render/gl/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/engine/render/gl/GlShaders.h"

namespace engine::render::gl {

namespace {

constexpr float kFogDensity = 0.006f;
// How far a surface's place in the shadow map is pushed along its normal, in shadow-map
// texels, and the depth offset the casters are drawn with: together they keep a lit surface
// from shadowing itself.
constexpr float kShadowNormalTexels = 1.5f;
// The slope offset grows with how steeply a triangle tilts away from the sun, while the unit
// offset is a constant number of the depth buffer's smallest steps, so flat casters are pushed
// back a little and tilted ones more.
constexpr float kShadowSlopeOffset = 2.0f;
constexpr float kShadowUnitOffset = 4.0f;

static_assert(sizeof(ParticleInstance) == 8 * sizeof(float), "particles go to the GPU as they are");

// Returns 0 and fills `error` on failure; on success `error` is left as it was. The caller owns
// the shader.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        // Zero-filled and passed with its full size, so the text ends in a null character and a
        // longer message is cut to fit.
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = fmt::format("shader did not compile: {}", log.data());
        // One line: the driver's message may run over several.
        std::replace(error.begin(), error.end(), '\n', ' ');
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Gives 0 and a message when either stage or the link fails, after deleting whatever was made on
// the way. `defines` goes into both stages, so one pair of sources can give several programs.
GLuint Link(ShaderTarget target, const char* vertex, const char* fragment, const char* defines,
            std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, Versioned(target, vertex, defines), error);
    if (vs == 0) {
        return 0;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, Versioned(target, fragment, defines), error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        std::array<char, 1024> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = fmt::format("shader program did not link: {}", log.data());
        std::replace(error.begin(), error.end(), '\n', ' ');
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void* Offset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);  // NOLINT: GL takes buffer offsets as pointers
}

}  // namespace

// The values index the table of programs in Use, so a new entry needs its place in both, in the
// same order.
enum class Program { None, Shadow, Lit, Unlit, Sky, Particle, Scale, Interface };

// Owns each GL object the renderer makes. A name of 0 means "not made yet", and GL's delete calls
// skip 0, so the destructor also works after an Init that stopped halfway.
class GlDeviceImpl {
public:
    std::string name;
    ShaderTarget target = ShaderTarget::Desktop;
    GLuint lit = 0;
    // The lit program for passes with the sun's shadow map (`lit` is the one without).
    GLuint litShadowed = 0;
    GLuint unlit = 0;
    GLuint sky = 0;
    GLuint interface = 0;
    GLuint shadowProgram = 0;
    GLuint particle = 0;
    GLuint scale = 0;
    // Has no attributes. The core profile refuses to draw without a bound vertex array, and the
    // sky and the scaling pass draw three vertices without any buffer.
    GLuint emptyVao = 0;
    // The sun's depth map and the framebuffer it is drawn through.
    GLuint shadowMap = 0;
    GLuint shadowFbo = 0;
    // The side the map was last made with, which MapOf compares and updates; 0 makes the first
    // call allocate it.
    int shadowSize = 0;
    // The near cascade's, when the quality has one.
    GLuint nearShadowMap = 0;
    GLuint nearShadowFbo = 0;
    int nearShadowSize = 0;
    // The 3-D view at a lower resolution, before it is scaled up.
    GLuint sceneFbo = 0;
    GLuint sceneColor = 0;
    GLuint sceneDepth = 0;
    int sceneWidth = 0;
    int sceneHeight = 0;
    GLuint particleVao = 0;
    GLuint particleCorners = 0;
    GLuint particleBuffer = 0;
    // One buffer for the matrices of all instanced mesh draws, refilled before each of them. The
    // vertex array of each mesh points at it, so it must exist before the first mesh is uploaded.
    GLuint instanceBuffer = 0;
    GLuint interfaceVao = 0;
    GLuint interfaceBuffer = 0;
    GLuint white = 0;
    // The size of the last frame drawn, at least 1 by 1; ReadPixels reads back this many pixels.
    int width = 1;
    int height = 1;

    struct MeshBuffers {
        // Weak, so the device does not keep a mesh alive; when it expires, Sweep may free the
        // buffers.
        std::weak_ptr<const Mesh> owner;
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };
    struct TextureObject {
        std::weak_ptr<Texture> owner;
        GLuint name = 0;
        // A Texture's version starts at 1, so a new entry with 0 differs and is uploaded at once.
        std::uint32_t version = 0;
    };
    std::unordered_map<std::uint64_t, MeshBuffers> meshes;
    std::unordered_map<std::uint64_t, TextureObject> textures;

    // What the last draw call used: a change is a set-pass call.
    Program program = Program::None;
    // What the program was last set up for: a material's id, a particle material or a texture's
    // id, and 0 for programs that have no such choice.
    std::uint64_t key = 0;
    FrameStats stats;
    // The camera pass being drawn, and the pass each mesh program last took its view for.
    std::uint64_t passSerial = 0;
    // Both lit programs share this stamp. That works because a pass uses just one of them and each
    // pass has a new serial.
    std::uint64_t litPass = 0;
    // Whether the pass being drawn has the sun's shadow map.
    bool shadowedPass = false;
    std::uint64_t unlitPass = 0;

    ~GlDeviceImpl() {
        for (auto& [id, mesh] : meshes) {
            Free(mesh);
        }
        for (auto& [id, texture] : textures) {
            glDeleteTextures(1, &texture.name);
        }
        for (GLuint made : {lit, litShadowed, unlit, sky, interface, shadowProgram, particle, scale}) {
            glDeleteProgram(made);
        }
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowMap);
        glDeleteFramebuffers(1, &nearShadowFbo);
        glDeleteTextures(1, &nearShadowMap);
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteTextures(1, &sceneColor);
        glDeleteRenderbuffers(1, &sceneDepth);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleCorners);
        glDeleteBuffers(1, &particleBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &interfaceVao);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &interfaceBuffer);
        glDeleteTextures(1, &white);
    }

    static void Free(MeshBuffers& mesh) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }

    bool Init(std::string& error) {
        target = epoxy_is_desktop_gl() ? ShaderTarget::Desktop : ShaderTarget::Embedded;
        // epoxy gives the version as ten times the major number plus the minor, so 33 stands for
        // 3.3 and the message below splits it again with / and %.
        const int version = epoxy_gl_version();
        if ((target == ShaderTarget::Desktop && version < 33) ||
            (target == ShaderTarget::Embedded && version < 30)) {
            error = fmt::format("OpenGL {}.{} is too old: the renderer needs 3.3 (or GLES 3.0)",
                                version / 10, version % 10);
            return false;
        }
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const auto* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        name = fmt::format("OpenGL {} ({})", versionText != nullptr ? versionText : "?",
                           renderer != nullptr ? renderer : "?");
        lit = Link(target, kMeshVertex, kMeshFragment, "#define LIT 1\n#define SHADOWS 0\n", error);
        // Each link runs only if the one before it worked, so `error` keeps the message of the
        // first failure and testing the last program alone covers them all.
        litShadowed =
            lit != 0 ? Link(target, kMeshVertex, kMeshFragment, "#define LIT 1\n#define SHADOWS 1\n#define SHADOW_TAPS 1\n", error) : 0;
        unlit = litShadowed != 0 ? Link(target, kMeshVertex, kMeshFragment, "#define LIT 0\n#define SHADOWS 0\n", error)
                                 : 0;
        sky = unlit != 0 ? Link(target, kSkyVertex, kSkyFragment, "", error) : 0;
        interface = sky != 0 ? Link(target, kInterfaceVertex, kInterfaceFragment, "", error) : 0;
        shadowProgram = interface != 0 ? Link(target, kShadowVertex, kShadowFragment, "", error) : 0;
        particle = shadowProgram != 0 ? Link(target, kParticleVertex, kParticleFragment, "", error) : 0;
        scale = particle != 0 ? Link(target, kScaleVertex, kScaleFragment, "", error) : 0;
        if (scale == 0) {
            return false;
        }
        // The shadow maps start as one texel, so their samplers always have a depth texture.
        glGenTextures(1, &shadowMap);
        glGenFramebuffers(1, &shadowFbo);
        MapOf(shadowMap, shadowFbo, shadowSize, 1);
        glGenTextures(1, &nearShadowMap);
        glGenFramebuffers(1, &nearShadowFbo);
        MapOf(nearShadowMap, nearShadowFbo, nearShadowSize, 1);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleCorners);
        glGenBuffers(1, &particleBuffer);
        glBindVertexArray(particleVao);
        // Four corners in strip order, giving two triangles that share the edge from the second
        // corner to the third.
        const std::array<float, 8> corners{-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
        glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
        // An attribute pointer remembers the buffer bound when it is set, so this bind must come
        // before pointers 1 and 2. Refilling the buffer later keeps the layout valid.
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
        // Moves on once per particle instead of once per corner, so all four corners see the same
        // particle. Attribute 0 keeps the default and steps through the corners.
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(offsetof(ParticleInstance, color)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &interfaceVao);
        glGenBuffers(1, &interfaceBuffer);
        // The layout is recorded once here; DrawInterface then only refills the buffer and binds
        // this vertex array.
        glBindVertexArray(interfaceVao);
        glBindBuffer(GL_ARRAY_BUFFER, interfaceBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, r)));
        glBindVertexArray(0);
        const std::array<std::uint8_t, 4> whitePixel{255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel.data());
        // The default minifying filter expects mipmaps, and with only one level the texture would
        // count as incomplete and not show its white pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // A sampler's unit is kept in its program, so it is set once: pictures on unit 0, and the
        // sun's two depth maps on units 1 and 2 for the one program that has them.
        for (GLuint made : {lit, litShadowed, unlit, interface}) {
            glUseProgram(made);
            glUniform1i(glGetUniformLocation(made, "uTexture"), 0);
        }
        for (GLuint made : {litShadowed}) {
            glUseProgram(made);
            glUniform1i(glGetUniformLocation(made, "uShadowMap"), 1);
            glUniform1i(glGetUniformLocation(made, "uNearShadowMap"), 2);
        }
        glUseProgram(scale);
        glUniform1i(glGetUniformLocation(scale, "uScene"), 0);
        glUseProgram(0);
        // GL keeps an error until it is asked for, so this one check covers the whole of the setup
        // above.
        if (glGetError() != GL_NO_ERROR) {
            error = "OpenGL reported an error while the renderer set up";
            return false;
        }
        return true;
    }

    // Up to kMaxInstancesPerDraw copies of one mesh in one draw, counted as the null device
    // counts them into the frame's figures; the caller has chosen the program and its uniforms.
    void DrawInstances(const MeshBuffers& buffers, const Mesh& mesh, const Matrix4* instances,
                       std::size_t count) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Gives the buffer a new store of just this size, so the driver need not wait for an
        // earlier draw that still reads the old matrices.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Matrix4)), instances,
                     GL_STREAM_DRAW);
        glBindVertexArray(buffers.vao);
        glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        stats.vertices += static_cast<std::int64_t>(mesh.VertexCount() * count);
        stats.triangles += static_cast<std::int64_t>(mesh.TriangleCount() * count);
    }

    // Uploads a mesh the first time it is drawn and returns the same buffers from then on, so a
    // later change to its vertices would not reach the GPU. The reference stays valid while other
    // meshes are added, as an unordered_map does not move its elements; only Sweep removes them,
    // after the frame's drawing.
    MeshBuffers& BuffersOf(const MeshPtr& mesh) {
        auto found = meshes.find(mesh->Id());
        if (found != meshes.end()) {
            return found->second;
        }
        MeshBuffers buffers;
        buffers.owner = mesh;
        glGenVertexArrays(1, &buffers.vao);
        glGenBuffers(1, &buffers.vertices);
        glGenBuffers(1, &buffers.indices);
        glBindVertexArray(buffers.vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(Vertex)),
                     mesh->Vertices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, r)));
        // The instance matrix takes four attributes, 4 to 7, of four floats each, because an
        // attribute holds no more than four. The third of them (column 2) starts at byte 4 * 4 * 2
        // = 32, and all four move on once per instance.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(4 + column);
            glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                  Offset(sizeof(float) * 4 * column));
            glVertexAttribDivisor(4 + column, 1);
        }
        // The vertex array records this binding, so it must be made while that array is bound and
        // the array released before another index buffer is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
                     mesh->Indices().data(), GL_STATIC_DRAW);
        buffers.indexCount = static_cast<GLsizei>(mesh->Indices().size());
        glBindVertexArray(0);
        return meshes.emplace(mesh->Id(), buffers).first->second;
    }

    // Returns the GL texture, uploading it first when it is new or its version has changed; no
    // texture gives the white one. An upload binds on the active unit, so callers select unit 0
    // beforehand, or a shadow map's binding would be replaced.
    GLuint TextureOf(const std::shared_ptr<Texture>& texture) {
        if (!texture) {
            return white;
        }
        TextureObject& object = textures[texture->Id()];
        if (object.name == 0) {
            glGenTextures(1, &object.name);
            object.owner = texture;
        }
        if (object.version != texture->Version()) {
            glBindTexture(GL_TEXTURE_2D, object.name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->Pixels().data());
            const GLint filter = texture->Smooth() ? GL_LINEAR : GL_NEAREST;
            // Mipmaps are built again at each upload, because they are made from the pixels just
            // sent. Without them the minifying filter must be one that reads the first level
            // alone, or the texture would be incomplete.
            if (texture->Mipmaps()) {
                glGenerateMipmap(GL_TEXTURE_2D);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                texture->Smooth() ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
            } else {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            const GLint wrap = texture->Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            object.version = texture->Version();
        }
        return object.name;
    }

    // Buffers and textures whose owners are gone (a scene unloaded) go too.
    void Sweep() {
        // Erasing returns the next element, so the iterator moves on by itself only when the entry
        // stays. The GL objects go first, since their names are lost with the entry.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                Free(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.name);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Counts a draw call; binds the program on a change of program or material.
    bool Use(Program wanted, std::uint64_t wantedKey) {
        ++stats.drawCalls;
        // False tells the caller that the program and the uniforms it set for this key are still
        // in place, so it can draw straight away. The draw call has been counted either way.
        if (wanted == program && wantedKey == key) {
            return false;
        }
        ++stats.setPassCalls;
        if (wanted != program) {
            // In the order of Program's values. Both lit programs count as Lit, so a switch
            // between them from one pass to the next is not noticed here; DrawMeshes binds the
            // right one itself at its first lit draw of a pass.
            const GLuint names[] = {0, shadowProgram, shadowedPass ? litShadowed : lit, unlit, sky, particle, scale, interface};
            glUseProgram(names[static_cast<int>(wanted)]);
        }
        program = wanted;
        key = wantedKey;
        return true;
    }

    void DrawMeshes(const CameraPass& pass, const std::vector<MeshBatch>& batches,
                    const Matrix4& viewProjection, Rgba fog) {
        for (const MeshBatch& batch : batches) {
            // Batches that would draw nothing are left out before they are counted or their mesh
            // uploaded.
            if (!batch.mesh || !batch.material || batch.instances.empty() ||
                batch.mesh->Indices().empty()) {
                continue;
            }
            ++stats.batches;
            const Material& material = *batch.material;
            const Program wanted = material.Lit() ? Program::Lit : Program::Unlit;
            MeshBuffers& buffers = BuffersOf(batch.mesh);
            // A batch with more copies than one draw takes is split. With room for 100 a draw, 250
            // copies would go as 100, 100 and 50; only the first piece can need the material set
            // up.
            for (std::size_t first = 0; first < batch.instances.size(); first += kMaxInstancesPerDraw) {
                const std::size_t count = std::min(kMaxInstancesPerDraw, batch.instances.size() - first);
                bool changed = Use(wanted, material.Id());
                // Must be chosen the same way as in Use, since the uniforms below are looked up in
                // this program and set on the one that is bound.
                const GLuint p = wanted == Program::Lit ? (shadowedPass ? litShadowed : lit) : unlit;
                std::uint64_t& stamp = wanted == Program::Lit ? litPass : unlitPass;
                if (stamp != passSerial) {
                    // Once per camera pass and program: the view and the light (and, when the
                    // pass changed between the lit programs with and without shadows, that one).
                    stamp = passSerial;
                    glUseProgram(p);
                    // The program bound here may differ from the one Use had in mind, and it may
                    // hold another material's uniforms, so the material is set again even when Use
                    // saw no change.
                    changed = true;
                    glUniformMatrix4fv(glGetUniformLocation(p, "uViewProjection"), 1, GL_FALSE,
                                       viewProjection.m.data());
                    glUniform3f(glGetUniformLocation(p, "uLightDirection"), pass.light.direction.x,
                                pass.light.direction.y, pass.light.direction.z);
                    const float i = pass.light.intensity;
                    glUniform3f(glGetUniformLocation(p, "uLightColor"), pass.light.color.r * i,
                                pass.light.color.g * i, pass.light.color.b * i);
                    glUniform3f(glGetUniformLocation(p, "uAmbient"), pass.light.ambient.r,
                                pass.light.ambient.g, pass.light.ambient.b);
                    glUniform3f(glGetUniformLocation(p, "uGroundAmbient"), pass.light.groundAmbient.r,
                                pass.light.groundAmbient.g, pass.light.groundAmbient.b);
                    const ShadowPass& shadow = pass.shadow;
                    // The near map counts only when the pass has shadows at all; otherwise its
                    // leftover contents would be sampled.
                    const bool nearOn = shadow.enabled && shadow.near.enabled;
                    glUniform1f(glGetUniformLocation(p, "uShadowOn"), shadow.enabled ? 1.0f : 0.0f);
                    glUniform1f(glGetUniformLocation(p, "uNearShadowOn"), nearOn ? 1.0f : 0.0f);
                    glUniformMatrix4fv(glGetUniformLocation(p, "uShadowViewProjection"), 1, GL_FALSE,
                                       shadow.viewProjection.m.data());
                    glUniformMatrix4fv(glGetUniformLocation(p, "uNearShadowViewProjection"), 1, GL_FALSE,
                                       shadow.near.viewProjection.m.data());
                    // A texel of each map, in its 0..1.
                    const float texel = 1.0f / static_cast<float>(std::max(shadowSize, 1));
                    const float nearTexel = 1.0f / static_cast<float>(std::max(nearShadowSize, 1));
                    glUniform1f(glGetUniformLocation(p, "uShadowTexel"), texel);
                    // The map's width in metres times one texel's share of it gives metres per
                    // texel. A map 60 m across with 2048 texels has about 0.029 m a texel, so the
                    // push is about 0.044 m; it grows by itself when the map covers more ground.
                    glUniform1f(glGetUniformLocation(p, "uShadowOffset"),
                                shadow.enabled ? MapMetres(shadow.viewProjection) * texel * kShadowNormalTexels : 0.0f);
                    glUniform1f(glGetUniformLocation(p, "uNearShadowOffset"),
                                nearOn ? MapMetres(shadow.near.viewProjection) * nearTexel * kShadowNormalTexels : 0.0f);
                    // Both maps exist from Init on, so they can be bound even for a pass without
                    // shadows. Unit 0 is selected again at the end because material textures are
                    // bound and uploaded there.
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, shadowMap);
                    glActiveTexture(GL_TEXTURE2);
                    glBindTexture(GL_TEXTURE_2D, nearShadowMap);
                    glActiveTexture(GL_TEXTURE0);
                    glUniform3f(glGetUniformLocation(p, "uEye"), pass.eye.x, pass.eye.y, pass.eye.z);
                    glUniform3f(glGetUniformLocation(p, "uFogColor"), fog.r, fog.g, fog.b);
                    glUniform1f(glGetUniformLocation(p, "uFogDensity"), kFogDensity);
                }
                // Further pieces of the same batch, and later batches with the same material, skip
                // this and go straight to the draw.
                if (changed) {
                    const Rgba c = material.Color();
                    glUniform4f(glGetUniformLocation(p, "uColor"), c.r, c.g, c.b, c.a);
                    glUniform1f(glGetUniformLocation(p, "uEmission"), material.Emission());
                    // The inverse of the tile size, so a tiling of 4 gives 0.25. It is 0 for other
                    // mappings and for a tiling that is not positive, which also avoids dividing
                    // by zero.
                    glUniform1f(glGetUniformLocation(p, "uWorldMapping"),
                                material.GetMapping() == Material::Mapping::World && material.Tiling() > 0.0f
                                    ? 1.0f / material.Tiling()
                                    : 0.0f);
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, TextureOf(material.GetTexture()));
                }
                DrawInstances(buffers, *batch.mesh, batch.instances.data() + first, count);
            }
        }
    }

    void DrawSky(const SkyboxMaterial& skybox, const Matrix4& viewProjection) {
        ++stats.batches;
        // The result is not looked at: the uniforms below are set at each call, because the view
        // and the sky may differ from pass to pass.
        Use(Program::Sky, 0);
        glUniformMatrix4fv(glGetUniformLocation(sky, "uInverseViewProjection"), 1, GL_FALSE,
                           viewProjection.Inverse().m.data());
        auto set = [&](const char* uniform, Rgba c) {
            glUniform3f(glGetUniformLocation(sky, uniform), c.r, c.g, c.b);
        };
        set("uZenith", skybox.zenith);
        set("uHorizon", skybox.horizon);
        set("uGround", skybox.ground);
        set("uSun", skybox.sun);
        const Vector3 toSun = skybox.sunDirection.Normalized();
        glUniform3f(glGetUniformLocation(sky, "uSunDirection"), toSun.x, toSun.y, toSun.z);
        // The size is an angle in degrees, turned into radians here. 3.5 degrees gives a cosine of
        // about 0.998; a size of 0 gives 1, the cosine of no angle at all.
        const float sunCos = skybox.sunSize > 0.0f ? std::cos(skybox.sunSize * 0.0174532925f) : 1.0f;
        glUniform1f(glGetUniformLocation(sky, "uSunCos"), sunCos);
        // The depth buffer was cleared to 1, the far end, and LESS would refuse a sky drawn at
        // that very depth. The sky writes no depth, and both settings go back afterwards for the
        // draws that follow.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        stats.vertices += 3;
        stats.triangles += 1;
    }

    // The width in metres the whole of a square map covers: twice the half width, from its
    // rows' lengths (the larger of its two sides).
    static float MapMetres(const Matrix4& viewProjection) {
        const auto& row = viewProjection.m;
        // Elements 0, 4 and 8 form the first row of a matrix stored by columns. In an orthographic
        // view that row's length is one over the half width: 30 m to each side gives 1/30, and 2 /
        // (1/30) = 60 m. The shorter row belongs to the larger side.
        const float rowLength = std::min(std::sqrt(row[0] * row[0] + row[4] * row[4] + row[8] * row[8]),
                                         std::sqrt(row[1] * row[1] + row[5] * row[5] + row[9] * row[9]));
        return 2.0f / std::max(rowLength, 1e-6f);
    }

    // Makes a shadow map `size` texels square (a new size only: the texture is kept).
    void MapOf(GLuint map, GLuint fbo, int& current, int size) {
        if (size == current) {
            return;
        }
        current = size;
        glBindTexture(GL_TEXTURE_2D, map);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The sampler then returns the result of comparing depths instead of the depth itself, and
        // with the linear filter one lookup blends the results of neighbouring texels into a
        // softer edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
        // The framebuffer has depth only. With draw and read buffers still naming a colour
        // attachment it does not have, desktop GL may treat it as incomplete and draw nothing.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The casters' depth seen from the sun, into the shadow map, then the near cascade's.
    void DrawShadow(const ShadowPass& shadow) {
        const int size = std::max(shadow.size, 1);
        // A map is resized before it is drawn into, because a new size throws its old contents
        // away and leaves the window's framebuffer bound; DrawCasters binds the map's own.
        MapOf(shadowMap, shadowFbo, shadowSize, size);
        DrawCasters(shadowFbo, size, shadow.viewProjection, shadow.casters);
        if (shadow.near.enabled) {
            const int nearSize = std::max(shadow.near.size, 1);
            MapOf(nearShadowMap, nearShadowFbo, nearShadowSize, nearSize);
            DrawCasters(nearShadowFbo, nearSize, shadow.near.viewProjection, shadow.near.casters);
        }
    }

    void DrawCasters(GLuint fbo, int size, const Matrix4& viewProjection, const std::vector<ShadowBatch>& casters) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, size, size);
        // Clearing obeys the scissor and the depth mask, so both are put right before the clear.
        // The clear runs even without casters, or the last frame's shadows would stay.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(kShadowSlopeOffset, kShadowUnitOffset);
        // Kept apart from Use's answer: when the near map follows the far one, the program and key
        // are the same and Use reports no change, yet the view is another one and must be sent.
        bool viewSet = false;
        for (const ShadowBatch& batch : casters) {
            if (!batch.mesh || batch.instances.empty() || batch.mesh->Indices().empty()) {
                continue;
            }
            ++stats.batches;
            MeshBuffers& buffers = BuffersOf(batch.mesh);
            for (std::size_t first = 0; first < batch.instances.size(); first += kMaxInstancesPerDraw) {
                const std::size_t count = std::min(kMaxInstancesPerDraw, batch.instances.size() - first);
                Use(Program::Shadow, 0);
                if (!viewSet) {
                    viewSet = true;
                    glUseProgram(shadowProgram);
                    glUniformMatrix4fv(glGetUniformLocation(shadowProgram, "uViewProjection"), 1, GL_FALSE,
                                       viewProjection.m.data());
                }
                DrawInstances(buffers, *batch.mesh, batch.instances.data() + first, count);
            }
        }
        // Left on, the offset would also push back the scene's own surfaces.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void DrawParticles(const CameraPass& pass, const Matrix4& viewProjection, Rgba fog) {
        // The camera's right and up in the world: the first two rows of its view.
        const Vector3 right{pass.view.m[0], pass.view.m[4], pass.view.m[8]};
        // These two directions let flat squares be turned towards the camera: a corner goes out
        // from the particle's centre along right and up.
        const Vector3 up{pass.view.m[1], pass.view.m[5], pass.view.m[9]};
        bool viewSet = false;
        for (const ParticleBatch& batch : pass.particles) {
            if (batch.particles.empty()) {
                continue;
            }
            ++stats.batches;
            const bool glows = Glows(batch.material);
            const bool firm = batch.material == ParticleMaterial::Blood || batch.material == ParticleMaterial::Sparks;
            // The particles of a batch are drawn in the order they are stored, also across the
            // pieces of a split.
            for (std::size_t first = 0; first < batch.particles.size(); first += kMaxParticlesPerDraw) {
                const std::size_t count = std::min(kMaxParticlesPerDraw, batch.particles.size() - first);
                if (Use(Program::Particle, static_cast<std::uint64_t>(batch.material))) {
                    if (!viewSet) {
                        viewSet = true;
                        glUniformMatrix4fv(glGetUniformLocation(particle, "uViewProjection"), 1, GL_FALSE,
                                           viewProjection.m.data());
                        glUniform3f(glGetUniformLocation(particle, "uRight"), right.x, right.y, right.z);
                        glUniform3f(glGetUniformLocation(particle, "uUp"), up.x, up.y, up.z);
                        glUniform3f(glGetUniformLocation(particle, "uEye"), pass.eye.x, pass.eye.y, pass.eye.z);
                        glUniform3f(glGetUniformLocation(particle, "uFogColor"), fog.r, fog.g, fog.b);
                        glUniform1f(glGetUniformLocation(particle, "uFogDensity"), kFogDensity);
                    }
                    glUniform1f(glGetUniformLocation(particle, "uFirm"), firm ? 1.0f : 0.0f);
                    if (glows) {
                        // Adds the particle's light to what is behind it: 0.5 at an alpha of 0.5
                        // over 0.2 gives 0.45. The target's alpha keeps its value. The other
                        // branch covers what is behind in proportion to alpha.
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                    } else {
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    }
                }
                glBindVertexArray(particleVao);
                glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ParticleInstance)),
                             batch.particles.data() + first, GL_STREAM_DRAW);
                // Four corners for each particle, drawn as a strip of two triangles, which is what
                // the figures below count.
                glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
                stats.vertices += static_cast<std::int64_t>(4 * count);
                stats.triangles += static_cast<std::int64_t>(2 * count);
            }
        }
        // The transparent meshes come next and do not set a blend themselves, so the ordinary one
        // must be back in place.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // The target the 3-D views are drawn into at a lower resolution, `w` by `h` pixels.
    void SceneTargetOf(int w, int h) {
        // Same size, same target. Otherwise only the storage is made again; the names are made
        // once and kept until the device goes.
        if (sceneFbo != 0 && w == sceneWidth && h == sceneHeight) {
            return;
        }
        if (sceneFbo == 0) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
        }
        sceneWidth = w;
        sceneHeight = h;
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Without clamping, the linear filter would mix in pixels from the opposite edge along the
        // border when the picture is stretched.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The pass's part of the scaled target stretched over its part of the screen.
    void DrawScaled(GLint x, GLint y, GLsizei w, GLsizei h, float sx, float sy, float sw, float sh) {
        ++stats.batches;
        Use(Program::Scale, 0);
        // On the first use in a frame this clears the window, so it comes before the viewport and
        // depth settings, which it may change.
        BindScreen();
        glViewport(x, y, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // The source rectangle as shares of the target: the right half of a target 960 wide starts
        // at 480 / 960 = 0.5 and is 0.5 wide.
        glUniform4f(glGetUniformLocation(scale, "uSource"), sx / static_cast<float>(sceneWidth),
                    sy / static_cast<float>(sceneHeight), sw / static_cast<float>(sceneWidth),
                    sh / static_cast<float>(sceneHeight));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.vertices += 3;
        stats.triangles += 1;
    }

    void DrawInterface(const UiLayer& layer) {
        if (layer.vertices.empty()) {
            return;
        }
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(interfaceVao);
        // The whole layer is uploaded once, and each batch then draws its own range of it.
        glBindBuffer(GL_ARRAY_BUFFER, interfaceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layer.vertices.size() * sizeof(UiVertex)),
                     layer.vertices.data(), GL_STREAM_DRAW);
        for (const UiBatch& batch : layer.batches) {
            if (batch.vertexCount < 3) {
                continue;
            }
            ++stats.batches;
            // Read before Use, which overwrites `program`. The screen size is the same for the
            // whole frame, so it is sent only when the interface program takes over from another,
            // not at each change of texture.
            const bool fresh = program != Program::Interface;
            if (Use(Program::Interface, batch.texture ? batch.texture->Id() : 0)) {
                if (fresh) {
                    glUniform2f(glGetUniformLocation(interface, "uScreen"), static_cast<float>(width),
                                static_cast<float>(height));
                }
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, TextureOf(batch.texture));
            }
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex),
                         static_cast<GLsizei>(batch.vertexCount));
            stats.vertices += batch.vertexCount;
            stats.triangles += batch.vertexCount / 3;
        }
        glDisable(GL_BLEND);
    }

    // Binds the window's framebuffer, cleared whole the first time in a frame. The clear waits
    // until the window is first drawn to, after any shadow map and scaled view, so on a
    // rasteriser that bins by target it starts the window's work and nothing is loaded back.
    void BindScreen() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (screenCleared) {
            return;
        }
        screenCleared = true;
        // Callers bind before they scissor; the viewport is theirs to set after.
        glViewport(0, 0, width, height);
        // Clearing obeys the depth mask, and a caller may have switched depth writes off.
        glDepthMask(GL_TRUE);
        glClearColor(frameClear.r, frameClear.g, frameClear.b, frameClear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    FrameStats Draw(const RenderFrame& frame) {
        stats = {};
        // The remembered state starts empty, so the first draw of a frame binds its program
        // whatever other code did to the context since the last one.
        program = Program::None;
        key = 0;
        width = std::max(1, frame.width);
        height = std::max(1, frame.height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        screenCleared = false;
        frameClear = frame.clear;
        // A scale of 1 or more draws straight to the window. Below that the scene gets its own
        // target: 1920 by 1080 at 0.75 gives 1440 by 810. The floor of 0.05 keeps the share above
        // zero.
        const bool scaled = frame.renderScale < 1.0f;
        const float share = scaled ? std::max(frame.renderScale, 0.05f) : 1.0f;
        if (scaled) {
            SceneTargetOf(std::max(1, static_cast<int>(std::ceil(static_cast<float>(width) * share))),
                          std::max(1, static_cast<int>(std::ceil(static_cast<float>(height) * share))));
        }
        for (const CameraPass& pass : frame.cameras) {
            // The viewport is given in shares of the window, and GL counts y from the bottom: a y
            // of 0.5 with a height of 0.5 is the upper half.
            const auto x = static_cast<GLint>(pass.viewportX * static_cast<float>(width));
            const auto y = static_cast<GLint>(pass.viewportY * static_cast<float>(height));
            const auto w = static_cast<GLsizei>(pass.viewportWidth * static_cast<float>(width));
            const auto h = static_cast<GLsizei>(pass.viewportHeight * static_cast<float>(height));
            // A viewport under one pixel skips the whole pass, its interface included.
            if (w <= 0 || h <= 0) {
                continue;
            }
            // Goes up before anything is drawn, so the stamps, which start at 0, differ from it on
            // the first pass and the view is sent.
            ++passSerial;
            shadowedPass = pass.shadow.enabled;
            // Comes before the view's target is bound, because it changes the framebuffer, the
            // viewport and the depth settings.
            if (pass.shadow.enabled) {
                DrawShadow(pass.shadow);
            }
            // Where the 3-D view goes: the screen, or its share of the scaled target.
            GLint vx = x;
            GLint vy = y;
            GLsizei vw = w;
            GLsizei vh = h;
            if (scaled) {
                vx = static_cast<GLint>(static_cast<float>(x) * share);
                vy = static_cast<GLint>(static_cast<float>(y) * share);
                vw = std::max<GLsizei>(1, static_cast<GLsizei>(std::ceil(static_cast<float>(w) * share)));
                vh = std::max<GLsizei>(1, static_cast<GLsizei>(std::ceil(static_cast<float>(h) * share)));
                // The origin is rounded down and the size up, so no edge is lost: at half scale a
                // window 101 wide has a target of 51, and a pass at x = 50, 51 wide, takes 25 to
                // 51. The limit keeps the rectangle within the target when a viewport reaches past
                // the window.
                vw = std::min<GLsizei>(vw, sceneWidth - vx);
                vh = std::min<GLsizei>(vh, sceneHeight - vy);
            }
            if (scaled) {
                glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            } else {
                BindScreen();
            }
            glViewport(vx, vy, vw, vh);
            glEnable(GL_SCISSOR_TEST);
            // glClear pays no heed to the viewport; the scissor confines it to this pass's
            // rectangle, so the views of other cameras stay.
            glScissor(vx, vy, vw, vh);
            glClearColor(pass.clear.r, pass.clear.g, pass.clear.b, 1.0f);
            // Depth is cleared even when the colour is kept, so a later camera draws over an
            // earlier one instead of being hidden by its depths.
            glClear((pass.clearColor ? GL_COLOR_BUFFER_BIT : 0u) | GL_DEPTH_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            const Matrix4 viewProjection = pass.projection * pass.view;
            // With a sky, fog takes the horizon's colour, so distant meshes fade towards what is
            // drawn behind them.
            const Rgba fog = pass.skybox ? pass.skybox->horizon : pass.clear;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDisable(GL_BLEND);
            // Opaque meshes fill the depth buffer first, so the sky, drawn after them, colours
            // just the pixels they left open.
            DrawMeshes(pass, pass.opaque, viewProjection, fog);
            if (pass.skybox) {
                DrawSky(*pass.skybox, viewProjection);
            }
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Particles and transparent meshes are still tested against the opaque depths but
            // write none, so one does not cut out another drawn behind it later. Writes must be on
            // again before the next clear.
            glDepthMask(GL_FALSE);
            DrawParticles(pass, viewProjection, fog);
            DrawMeshes(pass, pass.transparent, viewProjection, fog);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            if (scaled) {
                DrawScaled(x, y, w, h, static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                           static_cast<float>(vh));
            }
            // The interface is drawn at the window's full size even when the scene was scaled, so
            // it stays sharp, and it uses the whole window rather than the pass's viewport.
            BindScreen();
            glViewport(0, 0, width, height);
            DrawInterface(pass.canvases);
        }
        // Also clears the window in a frame where no camera drew anything; otherwise the binding
        // is all it does.
        BindScreen();
        glViewport(0, 0, width, height);
        DrawInterface(frame.overlay);
        glBindVertexArray(0);
        // Runs after the drawing, when no reference to an entry is in use any more. Checking all
        // entries every 120th frame costs little, and buffers of meshes that are gone wait until
        // then.
        if (++frame_ % 120 == 0) {
            Sweep();
        }
        return stats;
    }

    std::uint64_t frame_ = 0;
    bool screenCleared = false;
    Rgba frameClear;
};

// Needs a current GL context. On failure the device is null and the message says why; whatever
// Init had made is freed as `impl` goes out of scope.
GlDevice::Made GlDevice::Create() {
    auto impl = std::make_unique<GlDeviceImpl>();
    std::string error;
    if (!impl->Init(error)) {
        return {nullptr, "The OpenGL renderer could not start: " + error};
    }
    return {std::unique_ptr<GlDevice>(new GlDevice(std::move(impl))), {}};
}

GlDevice::GlDevice(std::unique_ptr<GlDeviceImpl> impl) : impl_(std::move(impl)) {}

// Defined here, below GlDeviceImpl, because the unique_ptr must see the complete type to delete
// it.
GlDevice::~GlDevice() = default;

std::string_view GlDevice::Name() const {
    return impl_->name;
}

FrameStats GlDevice::Draw(const RenderFrame& frame) {
    return impl_->Draw(frame);
}

// Reads back the window at the size of the last frame drawn. Call it after Draw and before the
// buffers are swapped, since the back buffer's contents are undefined after a swap.
PixelImage GlDevice::ReadPixels() {
    PixelImage image;
    image.width = impl_->width;
    image.height = impl_->height;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    // GL returns the bottom row first and the image wants the top one first, so row 0 is copied
    // from row height - 1.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row);
    }
    // A screenshot is opaque whatever the interface blended into the alpha channel.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

}  // namespace engine::render::gl
