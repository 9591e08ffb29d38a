#pragma once
// Internal to render/ui: the user interface's one shader. Shapes are rounded
// rectangles cut per pixel from their own units (radius, ring, soft shadow); glyphs
// are thresholds of a distance field (fill, then outline); sprites are plain texture
// reads. Every fragment outside its clip rect (window pixels) is dropped. Written in
// the common subset of GLSL 3.30 and GLSL ES 3.00, like the renderer's (shaders.h).

namespace engine::ui_shaders {

inline constexpr const char* kVertex = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aClip;
layout(location = 6) in vec2 aMode;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
flat out vec4 vParams;
flat out vec4 vClip;
flat out vec2 vMode;
void main() {
  gl_Position = aPosition;
  vUv = aUv;
  vColor = aColor;
  vColor2 = aColor2;
  vParams = aParams;
  vClip = aClip;
  vMode = aMode;
}
)";

inline constexpr const char* kFragment = R"(
uniform sampler2D uGlyphs;
uniform sampler2D uSprites;
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
flat in vec4 vParams;
flat in vec4 vClip;
flat in vec2 vMode;
out vec4 fragColor;

float RoundRect(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + vec2(radius);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
  vec2 at = gl_FragCoord.xy;
  if (at.x < vClip.x || at.y < vClip.y || at.x >= vClip.z || at.y >= vClip.w) discard;
  int mode = int(vMode.x + 0.5);
  if (mode == 1) {
    float d = texture(uGlyphs, vUv).r;
    float w = max(fwidth(d) * 0.5, 1e-4);
    float fill = smoothstep(vParams.x - w, vParams.x + w, d);
    float outer = smoothstep(vParams.y - w, vParams.y + w, d);
    // The fill laid over its outline.
    float fillAlpha = vColor.a * fill;
    float outlineAlpha = vColor2.a * outer * (1.0 - fillAlpha);
    float a = fillAlpha + outlineAlpha;
    fragColor = vec4((vColor.rgb * fillAlpha + vColor2.rgb * outlineAlpha) / max(a, 1e-5), a);
  } else if (mode == 2) {
    fragColor = texture(uSprites, vUv) * vColor;
  } else {
    float d = RoundRect(vUv, vParams.xy, vParams.z);
    float aa = max(fwidth(d) * 0.5, 1e-4);
    float soft = max(vParams.w, aa);
    float cover = 1.0 - smoothstep(-soft, soft, d);
    if (vMode.y > 0.0) cover *= smoothstep(-aa, aa, d + vMode.y);
    fragColor = vec4(vColor.rgb, vColor.a * cover);
  }
  if (fragColor.a <= 0.0) discard;
}
)";

}  // namespace engine::ui_shaders
