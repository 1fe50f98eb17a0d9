#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "game/sdkfacade/Gravlet.h"

#include <string>

namespace Pelkin::Visual::UI::Button {

/// A button that shows a rewarded video: it forwards the SDK's availability
/// and the video's outcome to its two events.
class ButtonRV : public engine::Component {
public:
    /// Raised with the SDK's availability whenever it changes (and once at start).
    engine::Event<bool> onRVLoaded;
    /// Raised with whether the video was watched to the end.
    engine::Event<bool> onRVCompleted;
    /// Raised on every accepted click, before the video is asked for.
    engine::Event<> onClicked;
    /// The placement the video is shown for.
    std::string rewardedType;
    engine::ObjectRef<engine::Button> button;

    bool IsInitialized() const { return isInitialized; }
    /// What a click does: show the video while the button exists and is interactable.
    void OnClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool isInitialized = false;
    Gravlet::RewardedVideoLoadedHandler _loaded;
    int _clickId = 0;
};

}  // namespace Pelkin::Visual::UI::Button
