#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace Pelkin::Shop::UI {

/// Fits an orthographic preview camera to a model's bounds. One camera slot
/// is shared by every instance: the last one started wins.
class FillScreen : public engine::Component {
public:
    static constexpr const char* PerspectiveWarning =
        "This script does only work with orthographic cameras and you camera is in perspective mode. Nothing will "
        "happen";

    /// Centres the stored camera vertically on `bounds` and sizes it so the model fills the picture.
    static void RecalculateSize(const engine::Bounds& bounds);
    /// The stored camera, or null.
    static engine::Camera* Cam() { return cam.get(); }

protected:
    void Start() override;

private:
    inline static engine::ObjectRef<engine::Camera> cam;
};

}  // namespace Pelkin::Shop::UI
