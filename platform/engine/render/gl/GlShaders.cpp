#include "platform/engine/render/gl/GlShaders.h"

namespace engine::render::gl {

std::string Versioned(ShaderTarget target, const char* source, const char* defines) {
    std::string text = target == ShaderTarget::Desktop
                           ? "#version 330 core\n"
                           : "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                             "precision highp sampler2DShadow;\n";
    text += defines;
    text += source;
    return text;
}

// Instanced meshes: the world matrix comes per instance. Flat, low-poly shading: the normal
// is per face (the mesh builder does not share corners between faces). The place in the sun's
// shadow map is found per corner, pushed a little along the normal so a surface does not
// shadow itself.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
layout(location = 4) in mat4 aWorld;
uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
uniform float uShadowOffset;
uniform mat4 uNearShadowViewProjection;
uniform float uNearShadowOffset;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColor;
out vec3 vWorld;
out vec4 vShadow;
out vec4 vNearShadow;
void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The normal turns with the inverse transpose of the world's 3x3; its cofactors are that
    // matrix times the determinant, which normalising drops (its sign kept for mirrored parts).
    vec3 c0 = aWorld[0].xyz;
    vec3 c1 = aWorld[1].xyz;
    vec3 c2 = aWorld[2].xyz;
    mat3 cofactors = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    vNormal = cofactors * aNormal * sign(dot(c0, cross(c1, c2)));
    vUv = aUv;
    vColor = aColor;
#if SHADOWS
    vec3 along = normalize(vNormal);
    vShadow = uShadowViewProjection * vec4(world.xyz + along * uShadowOffset, 1.0);
    vNearShadow = uNearShadowViewProjection * vec4(world.xyz + along * uNearShadowOffset, 1.0);
#else
    vShadow = vec4(0.0, 0.0, 2.0, 1.0);
    vNearShadow = vec4(0.0, 0.0, 2.0, 1.0);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lit: the sun (dimmed where the shadow map says something stands between it and the
// surface, over four filtered taps for soft edges) plus the sky's light from above and the
// ground's from below. A texture laid on by world position takes the face's main axis.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vColor;
in vec3 vWorld;
in vec4 vShadow;
in vec4 vNearShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uWorldMapping;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform float uEmission;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uShadowOn;
uniform float uNearShadowOn;
uniform float uShadowTexel;
out vec4 fragColor;
#if SHADOWS
uniform sampler2DShadow uShadowMap;
uniform sampler2DShadow uNearShadowMap;
float Tapped(sampler2DShadow map, vec3 p) {
#if SHADOW_TAPS == 4
    float t = uShadowTexel;
    float s = texture(map, vec3(p.xy + vec2(-0.75, -0.75) * t, p.z));
    s += texture(map, vec3(p.xy + vec2(0.75, -0.75) * t, p.z));
    s += texture(map, vec3(p.xy + vec2(-0.75, 0.75) * t, p.z));
    s += texture(map, vec3(p.xy + vec2(0.75, 0.75) * t, p.z));
    return s * 0.25;
#else
    return texture(map, p);
#endif
}
float Sunlit() {
    if (uShadowOn < 0.5) {
        return 1.0;
    }
    // The near cascade where it reaches (well inside its edge), the wide map beyond.
    if (uNearShadowOn > 0.5) {
        vec3 q = vNearShadow.xyz / vNearShadow.w * 0.5 + 0.5;
        vec2 nearEdge = abs(q.xy - 0.5) * 2.0;
        if (max(nearEdge.x, nearEdge.y) < 0.9 && q.z < 1.0) {
            return Tapped(uNearShadowMap, q);
        }
    }
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    vec2 edge = abs(p.xy - 0.5) * 2.0;
    float outside = max(edge.x, edge.y);
    if (outside >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    // Shadows fade out towards the edge of the map instead of ending on a line.
    return mix(Tapped(uShadowMap, p), 1.0, smoothstep(0.8, 1.0, outside));
}
#else
float Sunlit() {
    return 1.0;
}
#endif
void main() {
    vec3 n = normalize(vNormal);
    vec2 uv = vUv;
    if (uWorldMapping > 0.0) {
        vec3 a = abs(n);
        uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
        uv *= uWorldMapping;
    }
    vec4 base = uColor * vec4(vColor, 1.0) * texture(uTexture, uv);
    vec3 color = base.rgb;
#if LIT
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float sun = diffuse > 0.0 ? Sunlit() : 1.0;
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    color = base.rgb * (ambient + uLightColor * (diffuse * sun));
#endif
    color += base.rgb * uEmission;
    float distance = length(vWorld - uEye);
    float fog = 1.0 - exp(-uFogDensity * distance);
    color = mix(color, uFogColor, clamp(fog, 0.0, 0.85));
    fragColor = vec4(color, base.a);
}
)";

// The shadow map: depth only, seen from the sun.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aWorld;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (aWorld * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {
}
)";

// Particles: a square per instance, turned to face the camera, round and soft (smoke, dust,
// a flash) or round and firm (blood drops, sparks).
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPlace;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 world = aPlace.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (aPlace.w * 0.5);
    vCorner = aCorner;
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform float uFirm;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) {
        discard;
    }
    float soft = (1.0 - r) * (1.0 - r);
    float alpha = mix(soft, 1.0 - smoothstep(0.6, 1.0, r), uFirm) * vColor.a;
    float fog = clamp(1.0 - exp(-uFogDensity * length(vWorld - uEye)), 0.0, 0.85);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), alpha);
}
)";

// The 3-D view drawn at a lower resolution, stretched over its part of the screen.
const char* const kScaleVertex = R"(
uniform vec4 uSource;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = uSource.xy + (corner * 0.5 + 0.5) * uSource.zw;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const kScaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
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
