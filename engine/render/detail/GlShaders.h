/*
 * Holds the GLSL text as vertex and fragment pairs for lit meshes, blob shadows, billboards, UI
 * and background. The bodies carry no #version line: ShaderHeader goes in front when they are
 * compiled. Within a pair, the outputs of the vertex stage must match the fragment inputs in name
 * and type, and the layout locations must agree with the vertex arrays set up by the caller. Only
 * the lit pair encodes its result with a square root; the others write their colours as they
 * arrive.
 */
#pragma once
// GLSL sources of the renderer's programs. The bodies are written for both GLSL 3.30 core and GLSL
// ES 3.00; only the header differs, chosen at build time (DROWSEL_GLES for phone builds).
namespace engine::detail {

#if defined(DROWSEL_GLES)
// GLSL ES gives fragment shaders no default float precision, so the bodies would not compile
// without these lines. highp also matches the vertex stage's default, which uniforms declared in
// both stages, such as uCameraPos, need in order to link.
inline constexpr const char* ShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
// The newline ends the directive before the body begins. The header is part of the hash in
// CachedProgramPath, so editing it makes cached programs be built anew.
inline constexpr const char* ShaderHeader = "#version 330 core\n";
#endif

// Colours are decoded from sRGB with a square and encoded with a square root (gamma 2): close to the
// real curve and far cheaper than pow() on software rasterisers.
inline constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform vec3 uCameraPos;
uniform vec2 uFog;
uniform vec4 uColour;
uniform float uVertexColour;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vBase;
out float vFog;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    // Affine in the vertex colour, so interpolating it gives what each pixel would have computed.
    vBase = uColour.rgb * mix(vec3(1.0), aColour.rgb * aColour.rgb, uVertexColour);
    vFog = uFog.y > uFog.x ? clamp((distance(world.xyz, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    gl_Position = uViewProjection * world;
}
)";

// Uniform colours arrive already linear; uRimColour carries the rim's overall weight.
inline constexpr const char* LitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vBase;
in float vFog;
uniform vec4 uColour;
uniform float uRim;
uniform vec3 uRimColour;
uniform float uGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
    // An inverse square root instead of a length and three divisions: far cheaper on software rasterisers.
    float len2 = dot(vNormal, vNormal);
    vec3 n = len2 > 1e-12 ? vNormal * inversesqrt(len2) : vec3(0.0, 1.0, 0.0);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 base = vBase;
    float ndl = dot(n, uLightDir);
    // Wrapped diffuse: the terminator is soft, shadowed sides stay readable (toy-like, no harsh black).
    float diffuse = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 colour = base * (ambient + uLightColour * diffuse);
    float s = max(dot(n, normalize(uLightDir + v)), 0.0);
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    s *= s;
    colour += uLightColour * (s * uGloss * 0.45 * clamp(ndl * 4.0, 0.0, 1.0));
    float r = 1.0 - max(dot(n, v), 0.0);
    colour += uRimColour * (r * r * r * uRim);
    colour = mix(colour, uFogColour, vFog);
    fragColour = vec4(sqrt(max(colour, vec3(0.0))), uColour.a);
}
)";

// Lays a flat quad in the xz plane, raised by 0.01 so that it does not coincide with a floor at
// the centre's height. vCorner is passed on before the radii are applied, so length 1 is the
// footprint's edge even for an ellipse: with an x radius of 2, a corner x of 1 lands 2.4 from the
// centre. The 1.2 must stay equal to the outer edge of the smoothstep in ShadowFragment, or the
// fade is cut off or ends early.
inline constexpr const char* ShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in vec3 aRadiiStrength;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vStrength;
void main() {
    // The quad reaches past the caster's footprint so the falloff has room.
    vec2 c = aCorner * 1.2;
    vCorner = c;
    vStrength = aRadiiStrength.z;
    vec3 p = aCentre + vec3(c.x * aRadiiStrength.x, 0.01, c.y * aRadiiStrength.y);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Opacity is full up to r = 0.55, half at 0.875 and zero from 1.2 on. The noise moves alpha by up
// to two 8-bit steps either way; the test on a keeps it from leaving specks in the quad's corners,
// where the shadow has already ended.
inline constexpr const char* ShadowFragment = R"(
in vec2 vCorner;
in float vStrength;
uniform vec4 uShadowColour;
out vec4 fragColour;
void main() {
    float r = length(vCorner);
    float a = 1.0 - smoothstep(0.55, 1.2, r);
    // A soft edge spread over many pixels darkens the floor by less than one 8-bit step per pixel: without
    // noise it shows as rings on a large screen (the same interleaved gradient noise as the background).
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
    float alpha = uShadowColour.a * a * vStrength;
    alpha = a > 0.0 ? clamp(alpha + noise * (4.0 / 255.0), 0.0, 1.0) : 0.0;
    fragColour = vec4(uShadowColour.rgb, alpha);
}
)";

// Turns the corner by an angle in radians, then spreads it along uRight and uUp, scaled by the
// size in aPositionSize.w. A quarter turn takes corner (1, 0) to (0, 1). vUv keeps the unturned
// corner, so the shape drawn in the fragment stage rotates with the quad. Shape and rotation are
// flat because they select and shade a whole quad and must not be interpolated.
inline constexpr const char* BillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aRotationShape;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColour;
flat out float vShape;
flat out float vRotation;
void main() {
    float c = cos(aRotationShape.x);
    float s = sin(aRotationShape.x);
    vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 p = aPositionSize.xyz + (uRight * r.x + uUp * r.y) * aPositionSize.w;
    vUv = aCorner;
    vColour = aColour;
    vShape = aRotationShape.y;
    vRotation = aRotationShape.x;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The shape number is compared at halves, so a float near a whole number picks the right branch: 0
// is a soft glow, 1 a star, 2 a paper flake, anything higher a Z made of three strokes. Apart from
// the glow, shapes are distances, negative inside, which fill() turns into coverage over about a
// pixel on each side; its lower bound on w keeps the smoothstep edges apart. star5 mirrors the
// point into one wedge, so a single edge serves all five arms. In the Z, distances from 0.12 to
// 0.2 form the darker outline.
inline constexpr const char* BillboardFragment = R"(
in vec2 vUv;
in vec4 vColour;
flat in float vShape;
flat in float vRotation;
out vec4 fragColour;
float fill(float d) {
    float w = max(fwidth(d), 1e-4);
    return 1.0 - smoothstep(-w, w, d);
}
float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
    vec3 colour = vColour.rgb;
    float a;
    if (vShape < 0.5) {
        float g = 1.0 - smoothstep(0.0, 1.0, length(vUv));
        a = g * g;
        colour = mix(colour, vec3(1.0), g * g * 0.25);
    } else if (vShape < 1.5) {
        float d = star5(vUv, 0.78, 0.5) - 0.08;
        float glow = 1.0 - smoothstep(0.0, 1.0, length(vUv));
        a = max(fill(d), glow * glow * 0.35);
        colour = mix(colour, vec3(1.0), fill(d + 0.25) * 0.35);
    } else if (vShape < 2.5) {
        vec2 q = abs(vUv) - vec2(0.75, 0.42);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.06;
        a = fill(d);
        // Tumbling paper: the shade swings with the spin so flakes flicker as they fall.
        colour *= 0.78 + 0.22 * sin(vRotation * 2.3);
    } else {
        float d = min(min(segment(vUv, vec2(-0.5, 0.58), vec2(0.5, 0.58)),
                          segment(vUv, vec2(0.5, 0.58), vec2(-0.5, -0.58))),
                      segment(vUv, vec2(-0.5, -0.58), vec2(0.5, -0.58)));
        float body = fill(d - 0.12);
        float outline = fill(d - 0.2);
        a = outline;
        colour = mix(colour * 0.55, colour, body);
    }
    if (a * vColour.a < 0.004) discard;
    fragColour = vec4(colour, a * vColour.a);
}
)";

// Maps pixels, counted from the top left with y down, to clip space. In an 800 by 600 viewport (0,
// 0) becomes (-1, 1), (400, 300) the centre and (800, 600) becomes (1, -1). Only three of the four
// aParams values travel on.
inline constexpr const char* UiVertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalfSize;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColour;
layout(location = 5) in vec4 aParams;
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vHalfSize;
out vec2 vUv;
out vec4 vColour;
out vec3 vParams;
void main() {
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vUv = aUv;
    vColour = aColour;
    vParams = aParams.xyz;
    gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// vParams.z above 0.5 means a glyph: vUv is in texels and is divided by the texture's present
// size, so coordinates stay right when the atlas grows. Otherwise it is a box with corner radius
// vParams.x and an edge vParams.y pixels wide, at least 1. roundBox is zero on the outline: half
// size (50, 20), radius 5 and point (50, 0) give 5 + 0 - 5 = 0, hence alpha 0.5.
inline constexpr const char* UiFragmentSource = R"(
in vec2 vLocal;
in vec2 vHalfSize;
in vec2 vUv;
in vec4 vColour;
in vec3 vParams;
uniform sampler2D uAtlas;
out vec4 fragColour;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float alpha;
    if (vParams.z > 0.5) {
        alpha = texture(uAtlas, vUv / vec2(textureSize(uAtlas, 0))).r;
    } else {
        float s = max(vParams.y, 1.0);
        alpha = 1.0 - smoothstep(-0.5 * s, 0.5 * s, roundBox(vLocal, vHalfSize, vParams.x));
    }
    fragColour = vec4(vColour.rgb, vColour.a * alpha);
}
)";

// Makes its corners from gl_VertexID, so a draw of three vertices needs no attributes. They are
// (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole screen without a diagonal
// seam. vT runs from 0 at the bottom edge to 1 at the top. Depth comes out as exactly 1, so over a
// depth buffer cleared to 1 the depth test must let equal values pass.
inline constexpr const char* BackgroundVertex = R"(
out float vT;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vT = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn after the meshes, only where none is
}
)";

// The noise stays within half an 8-bit step either way and is the same for all three channels, so
// it adds no tint. It depends on the pixel position alone and therefore does not flicker between
// frames.
inline constexpr const char* BackgroundFragment = R"(
in float vT;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColour;
void main() {
    // A little noise hides the bands an 8-bit gradient would show (interleaved gradient noise: no sin()).
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
    fragColour = vec4(mix(uBottom, uTop, clamp(vT, 0.0, 1.0)) + noise / 255.0, 1.0);
}
)";

}  // namespace engine::detail
