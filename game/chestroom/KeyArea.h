#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"

#include <vector>

namespace Pelkin::Meta::RVModules {

class KeyVisual;

/// The row of room keys: made once, refilled on every visit and after a rewarded video.
class KeyArea : public engine::Component {
public:
    /// One key icon.
    engine::Template<KeyVisual> keyTemplate;
    /// The icons made so far, in row order.
    std::vector<engine::ObjectRef<KeyVisual>> keys;

    /// Re-enables spent icons, then adds icons until `numberOfKey` more are usable.
    void SetKeys(int numberOfKey);
    /// Spends the first usable key; whether there was one.
    bool UseAKey();
    /// Whether any key is usable.
    bool IsAKeyAvailable() const;
    /// Drops every icon's pictures and the list.
    void Dispose();
};

}  // namespace Pelkin::Meta::RVModules
