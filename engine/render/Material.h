#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

/// The programs a material can draw with.
enum class ShaderKind {
    Lit,    ///< directional light + ambient, specular, rim, fog
    Unlit,  ///< colour × texture, fog
};

/// How a material's colour meets the picture behind it.
enum class BlendMode {
    Opaque,       ///< writes depth, drawn first, batched freely
    Transparent,  ///< alpha blended, no depth write, drawn back to front
    Additive,     ///< added light (glows), no depth write
};

/// How a surface looks: shader, colour, optional texture and parameters. A
/// skin is a material. Materials are shared by pointer; renderers that need
/// their own colour take a copy (MeshRenderer::material()). Renderers whose
/// materials differ only in colour still share one draw call.
struct Material {
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    glm::vec4 color{1.f};
    /// Multiplied with the colour; none means white.
    TexturePtr texture;
    /// uv × textureScale + textureOffset.
    glm::vec2 textureScale{1.f};
    glm::vec2 textureOffset{0.f};
    BlendMode blend = BlendMode::Opaque;
    /// Draws both sides (thin panels); otherwise only the front faces.
    bool doubleSided = false;
    /// Fades to the fog colour with distance.
    bool fog = true;
    /// Strength of the highlight (0 none, 1 glossy).
    float specular = 0.2f;
    /// Shininess exponent of the highlight.
    float glossiness = 24.f;
    /// Strength of the thin light rim at grazing angles.
    float rim = 0.25f;
    /// Light the surface gives off itself, added after lighting (0..1).
    float emission = 0.f;

    /// A shared material of the given shader and colour.
    static std::shared_ptr<Material> make(std::string name, ShaderKind shader, glm::vec4 color);
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr Material::make(std::string name, ShaderKind shader, glm::vec4 color) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->shader = shader;
    m->color = color;
    return m;
}

}  // namespace engine
