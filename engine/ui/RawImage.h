#pragma once

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Shows a whole texture or a render texture (a camera's picture) without a sprite.
class RawImage : public Graphic {
public:
    /// A render texture wins over a texture when both are set.
    RenderTexturePtr renderTexture;
    TexturePtr texture;
    /// The region shown (u0, v0, u1, v1).
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};

    void populate(UiMeshBuilder& builder) override;
};

}  // namespace engine
