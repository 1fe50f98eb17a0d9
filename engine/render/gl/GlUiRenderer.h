#pragma once

// GL backend of the UI: included only by the platform shell and GL tests.

#include "engine/ui/UiDrawList.h"

#include <memory>

namespace engine {

class GlDevice;

/// Draws UI draw lists over the screen with one GLES 3 program: textured
/// quads, distance-field glyphs and icons, and analytic rounded shapes, with
/// a scissor per clipped batch. Textures come from the device, so they share
/// its uploads and its rebuild after a lost context.
class GlUiRenderer final : public UiRenderBackend {
public:
    /// Compiles in the current context; check ok().
    explicit GlUiRenderer(GlDevice& device);
    ~GlUiRenderer() override;
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool ok() const;
    void draw(const UiDrawList& list) override;
    /// The context was replaced: make the program and buffers again.
    void contextLost();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
