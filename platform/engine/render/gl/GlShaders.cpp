/*
 * Builds the GLSL text for three programs, each a vertex and fragment pair: meshes, sky and
 * interface. The sources carry no version line, so they pass through Versioned before they can
 * compile on either target. Within a pair, the out variables of the vertex stage must match the in
 * variables of the fragment stage by name and type. The sky pair reads no vertex attributes:
 * gl_VertexID 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), which cover the view.
 */
#include "platform/engine/render/gl/GlShaders.h"

namespace engine::render::gl {

// GLSL accepts nothing but blanks and comments ahead of #version, so that line goes first, then
// the defines, then the source that tests them. The embedded header also sets a default float
// precision, which ES fragment shaders lack.
std::string Versioned(ShaderTarget target, const char* source, const char* defines) {
    std::string text = target == ShaderTarget::Desktop
                           ? "#version 330 core\n"
                           : "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
    text += defines;
    text += source;
    return text;
}

// Instanced meshes: the world matrix comes per instance. Flat, low-poly shading: the normal
// is per face (the mesh builder does not share corners between faces).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
layout(location = 4) in mat4 aWorld;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColor;
out vec3 vWorld;
void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aWorld))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The defines must give LIT a value, since GLSL does not treat an unknown name in #if as 0.
// uLightDirection points away from the light and is not normalised here, so it must arrive with
// unit length. Emission is added before fog, so glowing surfaces fade too. Fog stops at 0.85:
// density 0.01 at distance 300 gives 0.95, clamped so that 15% of the surface colour remains.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEmission;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vec4(vColor, 1.0) * texture(uTexture, vUv);
    vec3 color = base.rgb;
#if LIT
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    color = base.rgb * (uAmbient + uLightColor * diffuse);
#endif
    color += base.rgb * uEmission;
    float distance = length(vWorld - uEye);
    float fog = 1.0 - exp(-uFogDensity * distance);
    color = mix(color, uFogColor, clamp(fog, 0.0, 0.85));
    fragColor = vec4(color, base.a);
}
)";

// One triangle over the whole view at the far plane; the direction of each pixel picks its
// colour from the gradient and the sun.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vFar;
out vec3 vNear;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vFar = far.xyz / far.w;
    vNear = near.xyz / near.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The ground colour is reached at d.y = -0.25, where -d.y * 4 becomes 1. uSunDirection points
// towards the sun, and a uSunCos of 1 or more leaves out both disc and glow. The max keeps pow
// away from negative bases, which are undefined in GLSL.
const char* const kSkyFragment = R"(
in vec3 vFar;
in vec3 vNear;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uSunDirection;
uniform float uSunCos;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vFar - vNear);
    vec3 color = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6))
                            : mix(uHorizon, uGround, pow(min(-d.y * 4.0, 1.0), 0.7));
    float toSun = dot(d, uSunDirection);
    if (uSunCos < 1.0) {
        float glow = pow(max(toSun, 0.0), 64.0) * 0.5;
        color = mix(color, uSun, glow);
        if (toSun > uSunCos) {
            color = uSun;
        }
    }
    fragColor = vec4(color, 1.0);
}
)";

// The interface in screen pixels, origin at the bottom left.
const char* const kInterfaceVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex alpha multiplies texture alpha, so it fades a picture as well as tinting it.
const char* const kInterfaceFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace engine::render::gl
