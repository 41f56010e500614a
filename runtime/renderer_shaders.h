#pragma once
// GLSL bodies of the renderer's programs (the version line is added per platform).
namespace rr::shaders {

// The lit program comes in two builds: SHADOWED 1 looks the sun up in the shadow map, SHADOWED 0
// is for what no shadow can reach (outside the map, or taking none) and for the outlines' flat
// colour. A software rasteriser pays for a texture look-up on every pixel of a draw that has one
// in its program, even where a branch skips it, so the choice is made per draw.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uOutline;  // pixels to push the surface out along its normal; 0 for none
uniform mat4 uLightViewProj;
uniform float uShadowOffset;  // world units to move along the normal before the shadow look-up
uniform vec3 uLightDir;    // direction the light travels
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uFillDir;     // the fill light's, unshadowed
uniform vec3 uFillColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential
uniform vec3 uFogParams;   // density, start, end
uniform vec3 uFogColor;
// The light is worked out per corner (every light is directional and has no highlight, so a
// flat face is lit exactly and a round one smoothly), fogged there too, and split in what the
// sun adds and the rest: a pixel pays for its shadow look-up and one multiply-add.
out vec4 vUnlit;      // ambient, fill and glow, fogged; a: the surface's alpha
out vec4 vSunlit;     // what the unshadowed sun adds, fogged; a: 1 for surfaces that take shadows
#if SHADOWED
out vec3 vShadowPos;  // in the sun's clip space
#endif
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  // Normals under a non-uniform scale: divide by the squared axis scales.
  vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
  vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
  vec3 rest = iColor.rgb * (ambient + uFillColor * max(dot(n, -uFillDir), 0.0)) + iEmission.rgb;
  vec3 sun = iColor.rgb * uLightColor * max(dot(n, -uLightDir), 0.0);
  float d = distance(w.xyz, uCameraPos);
  float fog = uFogMode == 0 ? 1.0
            : uFogMode == 1 ? clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0)
                            : exp(-uFogParams.x * d);
  vUnlit = vec4(mix(uFogColor, rest, fog), iColor.a);
  vSunlit = vec4(sun * fog, iEmission.a);
#if SHADOWED
  // Looked up a little off the surface, so a face does not shadow itself.
  vShadowPos = (uLightViewProj * vec4(w.xyz + n * uShadowOffset, 1.0)).xyz;
#endif
  vec4 clip = uViewProj * w;
  if (uOutline > 0.0) {
    // Grow the shape on screen away from its own centre, so flat faces stay joined at edges.
    vec4 centre = uViewProj * vec4(m[3].xyz, 1.0);
    vec2 dir = clip.xy / clip.w - centre.xy / centre.w;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * uOutline * 2.0 / uViewport * clip.w;
  }
  gl_Position = clip;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec4 vUnlit;
in vec4 vSunlit;
uniform vec4 uFlatColor;   // alpha > 0: draw this colour unlit (outlines)
out vec4 fragColor;
#if SHADOWED
in vec3 vShadowPos;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uShadow;      // strength (0: no shadows), one texel in the map's 0..1, edge fade

// How much sunlight reaches the point: the depth comparison filtered by the sampler over the
// four nearest texels (percentage-closer filtering), which softens the shadow's edge over a
// texel; it fades out towards the map's border and is whole beyond it. Without branches: a
// software rasteriser runs both sides of one anyway.
float Sunlit(vec3 p) {
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float lit = max(texture(uShadowMap, p), step(1.0, p.z));
  return mix(1.0, lit, smoothstep(0.0, uShadow.z, min(edge.x, edge.y)));
}
#endif

void main() {
#if SHADOWED
  // No shadow where the map was not drawn (strength 0) or on surfaces that take none (a 0).
  float sun = 1.0 - uShadow.x * vSunlit.a * (1.0 - Sunlit(vShadowPos * 0.5 + 0.5));
  fragColor = vec4(vUnlit.rgb + vSunlit.rgb * sun, vUnlit.a);
#else
  fragColor = uFlatColor.a > 0.0 ? uFlatColor : vec4(vUnlit.rgb + vSunlit.rgb, vUnlit.a);
#endif
}
)";

// Depth from the sun, for the shadow map: the instanced primitives' positions only.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The sky's triangle lies at w = 1, so the far-plane point under each pixel, a linear function
// of the screen position, is interpolated exactly from the corners: no matrix per pixel.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vFar = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;    // unit length, against the sunlight
uniform vec3 uSunColor;
uniform vec2 uSunDisc;  // cosines of the angles to the sun where the disc starts and is whole
uniform float uExposure;
uniform float uClouds;  // 0 clear .. 1 overcast
uniform float uTime;    // seconds, to drift the clouds
out vec4 fragColor;

// A hash from multiplies and fractions alone: a sine per lattice point costs a software
// rasteriser a dozen polynomials a pixel.
float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

void main() {
  vec3 d = normalize(vFar.xyz / vFar.w - uCameraPos);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.4, d.y))
                      : mix(uHorizon, uBottom, smoothstep(0.0, 0.2, -d.y));
  // The disc by the cosine of the angle to the sun (no acos per pixel), and a soft glow.
  float cosAngle = dot(d, uToSun);
  float disc = smoothstep(uSunDisc.x, uSunDisc.y, cosAngle);
  float glow = exp((cosAngle - 1.0) * 12.0) * 0.25;
  c = mix(c, uSunColor, clamp(disc + glow, 0.0, 1.0));
  // Clouds: drifting noise on a layer overhead, thinning towards the horizon, lit by the sun.
  if (uClouds > 0.0 && d.y > 0.0) {
    vec2 q = d.xz / (d.y + 0.15) * 1.4 + vec2(uTime * 0.012, uTime * 0.004);
    float n = Noise(q) * 0.55 + Noise(q * 2.3 + 3.7) * 0.3 + Noise(q * 5.1 + 1.3) * 0.15;
    float cover = smoothstep(1.0 - uClouds, 1.05 - uClouds * 0.6, n) * smoothstep(0.0, 0.2, d.y);
    vec3 cloud = mix(uHorizon, uSunColor, 0.25 + 0.35 * glow) * (0.9 + 0.25 * n);
    c = mix(c, cloud, cover * 0.9);
  }
  fragColor = vec4(c * uExposure, 1.0);
}
)";

// Lines, particles, sprites and the debug view: coloured, optionally textured.
inline constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 textured, 1 soft round dot (particles)
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uMode == 1) {
    float r = length(vUv - vec2(0.5)) * 2.0;
    c.a *= 1.0 - smoothstep(0.6, 1.0, r);
  } else {
    c *= texture(uTexture, vUv);
  }
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

// Screen widgets in two programs, so a software rasteriser pays for a texture look-up only on
// text and for the distance field only on shapes. Both read the same vertices.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // point from the centre, half size (same units)
layout(location = 4) in vec2 aStyle;  // corner radius, mode (0 shape, 1 text, 2 rim of the shape)
uniform mat4 uViewProj;
out vec4 vColor;
#if TEXT
out vec2 vUv;
#else
out vec4 vShape;
out vec2 vStyle;
#endif
void main() {
  vColor = aColor;
#if TEXT
  vUv = aUv;
#else
  vShape = aShape;
  vStyle = aStyle;
#endif
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Rounded rectangles (and rims) by distance field; square ones where the radius is 0.
inline constexpr const char* kUiShapeFragment = R"(
in vec4 vColor;
in vec4 vShape;
in vec2 vStyle;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vStyle.x > 0.0) {
    vec2 q = abs(vShape.xy) - vShape.zw + vec2(vStyle.x);
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - vStyle.x;
    if (vStyle.y > 1.5) {
      float rim = vStyle.x * 0.05;
      d = abs(d + rim) - rim;
    }
    float aa = max(fwidth(d), 1e-4);
    c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
  }
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

// Glyphs from the font atlas.
inline constexpr const char* kUiTextFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  c.a *= texture(uFont, vUv).r;
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

}  // namespace rr::shaders
