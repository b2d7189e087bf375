#pragma once

#include <string>

namespace engine::render::gl {

// The device's shader sources without their version line: the same text builds as GLSL 3.30
// core on desktops and GLSL ES 3.00 on phones, with the line put in front by Versioned.
enum class ShaderTarget { Desktop, Embedded };

std::string Versioned(ShaderTarget target, const char* source, const char* defines = "");

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kInterfaceVertex;
extern const char* const kInterfaceFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kScaleVertex;
extern const char* const kScaleFragment;

}  // namespace engine::render::gl
