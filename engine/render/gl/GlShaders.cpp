/*
 * Holds the GLSL text for three kinds of drawing: instanced meshes, world-space particles and
 * trails, and world text. The mesh vertex stage writes the varyings that both the lit and the
 * unlit fragment stage read, while the other two vertex stages pair with one fragment stage each.
 * Attribute locations are fixed in the text, so vertex array setup must use the same numbers. Fog
 * is worked out per pixel from the distance to uCamera.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::glsl {

// Locations 3 to 6 are the columns of the instance's model matrix. For a scale of 2 along x the
// squared column length is 4, so a normal's x is divided by 4 and then multiplied by 2, giving the
// factor 1/2 an inverse transpose would. The 1e-12 floor avoids dividing by zero when an axis is
// scaled to nothing.
const char* const meshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Inverse transpose of a rotation × scale without the inverse: m · (n / s²)
    // where s² are the squared column lengths. Exact unless a parent's
    // non-uniform scale shears a rotated child; far cheaper per vertex.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-12)));
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// uLightDirection points away from the light and is not normalised here, so it must arrive with
// unit length. Diffuse is 1.0 facing the light, 0.4 side-on, and reaches 0 where the dot product
// is about -0.67. Back faces flip the normal so that both sides can be lit. Glossiness must be
// above zero, as pow(0, 0) is undefined, and uFogRange.x must be below uFogRange.y for smoothstep.
const char* const litFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uHasTexture;
uniform vec3 uCamera;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
uniform vec4 uSurface;  // specular, glossiness, rim, emission
out vec4 outColor;
void main() {
    vec4 base = vColor;
    if (uHasTexture > 0.5) base *= texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCamera - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    vec3 l = -uLightDirection;
    // Wrapped diffuse keeps the shadow side soft instead of black.
    float diffuse = clamp(dot(n, l) * 0.6 + 0.4, 0.0, 1.0);
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), uSurface.y) * uSurface.x;
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * uSurface.z;
    vec3 color = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight + vec3(rim) +
                 base.rgb * uSurface.w;
    float fog = uFog * smoothstep(uFogRange.x, uFogRange.y, distance);
    outColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

const char* const unlitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uHasTexture;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
out vec4 outColor;
void main() {
    vec4 base = vColor;
    if (uHasTexture > 0.5) base *= texture(uTexture, vUv);
    float fog = uFog * smoothstep(uFogRange.x, uFogRange.y, length(uCamera - vWorld));
    outColor = vec4(mix(base.rgb, uFogColor, fog), base.a);
}
)";

// Positions are already in world space, so they serve unchanged as vWorld for the fog distance.
const char* const dynamicVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Additive drawing fades its alpha in fog instead of mixing in the fog colour, because added fog
// colour would brighten the scene. At fog 0.5, uAdditive 1 keeps the colour and halves alpha,
// while uAdditive 0 mixes the colour halfway and keeps alpha. A dot is solid out to 0.35 of its
// radius, then fades to nothing at 1.0.
const char* const dynamicFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform float uShape;  // 0 ribbon, 1 round dot, 2 square
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uAdditive;
out vec4 outColor;
void main() {
    float alpha = vColor.a;
    if (uShape > 1.5) {
        alpha *= 1.0;
    } else if (uShape > 0.5) {
        float d = length(vUv * 2.0 - 1.0);
        alpha *= 1.0 - smoothstep(0.35, 1.0, d);
    } else {
        float across = abs(vUv.y * 2.0 - 1.0);
        alpha *= 1.0 - smoothstep(0.55, 1.0, across);
    }
    float fog = smoothstep(uFogRange.x, uFogRange.y, length(uCamera - vWorld));
    vec3 color = mix(vColor.rgb, uFogColor, fog * (1.0 - uAdditive));
    alpha *= 1.0 - fog * uAdditive;
    if (alpha <= 0.002) discard;
    outColor = vec4(color, alpha);
}
)";

const char* const glyphVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aParams;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vParams;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// An outline width of 0.1 moves the outer edge from field 0.5 to 0.4. With fill and outline both
// at 0.5, alpha is 0.75 and the colour is two thirds fill and one third outline. The discard comes
// before the division, so a zero alpha never reaches it.
const char* const glyphFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vParams;  // outline width, extra softness (field units)
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
out vec4 outColor;
void main() {
    // The field's change across one pixel sets the edge's softness, so the edge stays about a pixel wide
    // whether the glyph covers ten pixels or five hundred.
    float field = texture(uTexture, vUv).a;
    float pixel = max(fwidth(field) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - pixel, 0.5 + pixel, field) * vColor.a;
    float edge = 0.5 - vParams.x;
    float soft = pixel + vParams.y;
    float outline = smoothstep(edge - soft, edge + soft, field) * vOutline.a;
    // Fill over outline in one pass: no seam where they meet and no overlap where glyphs touch.
    float alpha = fill + outline * (1.0 - fill);
    if (alpha <= 0.002) discard;
    vec3 color = (vColor.rgb * fill + vOutline.rgb * outline * (1.0 - fill)) / alpha;
    float fog = uFog * smoothstep(uFogRange.x, uFogRange.y, length(uCamera - vWorld));
    outColor = vec4(mix(color, uFogColor, fog), alpha);
}
)";

}  // namespace engine::glsl
