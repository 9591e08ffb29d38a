#pragma once
// The renderer's shaders, kept in the program (nothing to find or read at run time).
// Each is written once in the common subset of GLSL 3.30 core and GLSL ES 3.00;
// GlProgram puts the context's #version line before it (gl::ShaderPreamble). Inside
// src/platform/render only.

namespace engine::gl {

/// Lit meshes: one directional light, an ambient from the sky above to the ground below,
/// an optional darker rim, and the fog towards the back (from the view depth, clip w;
/// uFog: where it starts and one over its length; uFogColor.a: how thick it gets).
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
uniform vec2 uFog;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vParams;
out float vFog;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Rotation and scale only (no shear): dividing by the squared axis lengths gives the
  // inverse transpose without inverting a matrix per vertex.
  mat3 m = mat3(iModel);
  vec3 axes = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(axes, vec3(1e-8)));
  vColor = iColor;
  vParams = iParams;
  gl_Position = uViewProjection * world;
  vFog = (gl_Position.w - uFog.x) * uFog.y;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vParams;
in float vFog;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 ambient = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y);
  vec3 colour = vColor.rgb * (ambient + uLightColor * diffuse);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  // A soft highlight keeps round things round.
  vec3 halfway = normalize(toEye - uLightDirection);
  colour += vec3(0.12) * pow(max(dot(n, halfway), 0.0), 24.0) * step(0.001, vParams.x);
  if (vParams.x > 0.0) {
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    colour *= 1.0 - vParams.x * smoothstep(0.35, 0.85, edge);
  }
  fragColor = vec4(mix(colour, uFogColor.rgb, uFogColor.a * clamp(vFog, 0.0, 1.0)), vColor.a);
}
)";

/// Baked kept meshes: vertices already in the world, lit like kLit without rim or
/// highlight (a kept mesh has neither), so the picture is the same for less work. Their
/// faces are flat, so the light is worked out once per vertex instead of per pixel.
inline constexpr const char* kBakedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec2 uFog;
out vec3 vLight;
out vec4 vColor;
out float vFog;
void main() {
  vec3 n = normalize(aNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vLight = mix(uGroundAmbient, uAmbient, 0.5 + 0.5 * n.y) + uLightColor * diffuse;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vFog = (gl_Position.w - uFog.x) * uFog.y;
}
)";

inline constexpr const char* kBakedFragment = R"(
in vec3 vLight;
in vec4 vColor;
in float vFog;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
  vec3 colour = vColor.rgb * vLight;
  fragColor = vec4(mix(colour, uFogColor.rgb, uFogColor.a * clamp(vFog, 0.0, 1.0)), vColor.a);
}
)";

/// Flat quads (sprites, shadows, particles): shaped in the fragment shader.
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
uniform vec2 uFog;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out float vFog;
void main() {
  vUv = aPosition.xz;
  vColor = iColor;
  vParams = iParams;
  gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
  vFog = (gl_Position.w - uFog.x) * uFog.y;
}
)";

inline constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in float vFog;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
  float r = length(vUv) * 2.0;  // 0 at the centre, 1 at the edge of the quad's circle
  float shape = vParams.y;
  float alpha = 1.0;
  if (shape > 0.5 && shape < 1.5) {
    // Dotted ring: dots around the rim over a faint fill.
    float angle = atan(vUv.y, vUv.x);
    float dots = step(0.5, fract(angle * 48.0 / 6.2831853));
    float rim = smoothstep(0.86, 0.9, r) * (1.0 - smoothstep(0.97, 1.0, r));
    alpha = max(rim * dots, 0.16 * (1.0 - smoothstep(0.95, 1.0, r)));
  } else if (shape > 1.5 && shape < 2.5) {
    // Ring: a bright band with a glow fading inwards.
    float band = smoothstep(0.78, 0.9, r) * (1.0 - smoothstep(0.94, 1.0, r));
    alpha = max(band, 0.25 * smoothstep(0.3, 0.9, r) * (1.0 - smoothstep(0.9, 1.0, r)));
  } else if (shape > 2.5 && shape < 3.5) {
    // Soft disc (shadows, sparks): full in the middle, a soft edge.
    alpha = 1.0 - smoothstep(0.45, 1.0, r);
  } else if (shape > 3.5) {
    // Arrow pointing along +z of the quad (uv.y).
    vec2 p = vUv * 2.0;
    float head = step(p.y, 0.9) * step(abs(p.x), (0.9 - p.y) * 0.9) * step(0.0, p.y);
    float shaft = step(abs(p.x), 0.28) * step(-0.9, p.y) * step(p.y, 0.05);
    alpha = max(head, shaft);
  }
  alpha *= vColor.a;
  if (alpha < 0.01) discard;
  // Fogged like what lies under it: blending a fogged colour over fogged ground is the
  // same as fogging the blend.
  fragColor = vec4(mix(vColor.rgb, uFogColor.rgb, uFogColor.a * clamp(vFog, 0.0, 1.0)), alpha);
}
)";

}  // namespace engine::gl
