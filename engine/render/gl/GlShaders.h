#pragma once

// GLSL ES 3.00 sources of the GL device's programs.

namespace engine::glsl {

/// Mesh vertex stage: per-vertex position, normal, uv; per-instance model
/// matrix and colour.
extern const char* const meshVertex;
/// Lit surface: soft directional light + ambient, highlight, rim, fog.
extern const char* const litFragment;
/// Unlit surface: colour × texture, fog.
extern const char* const unlitFragment;
/// Particles and trails: world-space vertices with colour and uv.
extern const char* const dynamicVertex;
extern const char* const dynamicFragment;
/// World text: distance-field glyph quads with a fill, an outline and fog.
extern const char* const glyphVertex;
extern const char* const glyphFragment;

}  // namespace engine::glsl
