#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Sprite.h"
#include "game/screens/leaderboard/LeaderboardAudio.h"
#include "game/screens/leaderboard/LeaderboardData.h"
#include "game/screens/leaderboard/LeaderboardHaptic.h"
#include "game/screens/leaderboard/LeaderboardLayout.h"

#include <functional>
#include <optional>
#include <string>

/// The win screen's leaderboard: each showing climbs from the rank of the previous score to the rank
/// of the new one and stores it. With animation skip on it ends only through the continue control.
class Leaderboard : public engine::Component {
public:
    LeaderboardConfigData _config;
    /// The drawing layer of the board.
    engine::ObjectRef<engine::GameObject> _canvas;
    /// The layer with the continue control.
    engine::ObjectRef<engine::GameObject> _interactionCanvas;
    engine::ObjectRef<LeaderboardLayout> _layout;
    engine::ObjectRef<LeaderboardAudio> _audio;
    engine::ObjectRef<LeaderboardHaptic> _haptic;
    /// Called when the board is stopped.
    std::function<void()> _leaderboardEnded;
    int _rankVibrationThreshold = 0;

    /// The first board created.
    static Leaderboard* First() { return _first.get(); }

    /// The player's name and flag for the next showings.
    void SetPlayerInfo(const std::string& playerName, engine::SpritePtr playerFlag);
    /// Starts a showing and returns at once; `onComplete` runs when the board is stopped.
    void Show(int previousScore, int newScore, std::function<void()> onComplete);
    /// The same after SetPlayerInfo.
    void Show(int previousScore, int newScore, const std::string& playerName, engine::SpritePtr playerFlag,
              std::function<void()> onComplete);
    /// The continue control: stops the board once its layer is enabled, enables the layer otherwise.
    void Next();
    /// Enables the continue control's layer now.
    void ShowInteractionCanvas();
    /// Cancels the climb (the reached rank is still stored), stops the sound, calls the completion.
    void Stop();
    /// Hides and shows again from `previousScore` to `newScore` with the stored completion.
    void Restart(int previousScore, int newScore);
    /// Whether the drawing layer is enabled.
    bool IsVisible() const;
    /// Whether the continue control's layer is active.
    bool IsInteractionCanvasVisible() const;

    int GetRankEarned(int newScore) const;
    int GetNextRank(int previousScore, int newScore) const;
    int GetNextRankFromStep(int previousScore, int newScore, int rankStep) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::Task<> RunShowing(engine::ObjectRef<Leaderboard> self, int previousScore, int newScore,
                                     std::function<void()> onComplete, engine::CancellationToken token);
    static engine::Task<> DelayInteraction(engine::ObjectRef<Leaderboard> self, float seconds,
                                           engine::CancellationToken token);
    void OnRankProgression(int i);
    void OnRankUpdated();

    engine::CancellationSource _interactionCanvasCancelSource;
    engine::CancellationSource _showCancelSource;
    engine::SubscriptionId _progressionSubscription = 0;
    engine::SubscriptionId _updatedSubscription = 0;
    inline static engine::ObjectRef<Leaderboard> _first;
};
