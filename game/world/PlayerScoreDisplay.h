#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/WorldText.h"

#include <cstdint>

class PlayerController;

/// The level's score popping up above the ball when it passes an obstacle: each time it is switched on, and
/// again when the score changes while it is up, it shows `ScoreManager::InLevelGain`, pops in, rises and fades,
/// and switches itself off after `Seconds`. While up it keeps above the running ball along the camera's up,
/// which turns with the ball, so it stands over the ball on screen wherever the ball is on the tube's wall
/// (without a ball it rises from where it was put).
class PlayerScoreDisplay : public engine::Component {
public:
    /// How long the figure stays up.
    float Seconds = 0.6f;
    /// How far above the ball it appears, and how far it rises meanwhile.
    float Lift = 0.5f;
    float Rise = 0.8f;
    /// The figure and the ball it stands over (set by the builder).
    engine::ObjectRef<engine::WorldText> Text;
    engine::ObjectRef<PlayerController> Player;

    /// Seconds since the figure last (re)appeared.
    float ShownFor() const { return _shownFor; }

protected:
    void OnEnable() override;
    /// After the ball has moved this frame, so the figure keeps its place over it.
    void LateUpdate() override;

private:
    void Show();
    void Look();

    float _shownFor = 0.f;
    std::int32_t _shownScore = 0;
    // The figure is written here, so a new score allocates nothing.
    char _figure[16] = {};
};
