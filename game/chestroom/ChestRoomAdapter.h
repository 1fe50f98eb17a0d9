#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/chestroom/RewardInfo.h"

#include <functional>
#include <optional>
#include <vector>

namespace Pelkin::Meta::RVModules {

class ChestRoomView;

/// The chest-room panel: one for the whole run of the app. Hands out a shuffled list of rewards, fades
/// in, offers new room keys for a rewarded video and calls back whoever opened it when it closes. Also the
/// few static services the keys share with it.
class ChestRoomAdapter : public engine::Component {
public:
    /// The panel's alpha and interactable switch.
    engine::ObjectRef<engine::CanvasGroup> canvasGroup;
    /// The content: chests, room keys, best reward.
    engine::ObjectRef<ChestRoomView> chestRoomView;
    /// The rewarded-video button (its click calls OnRVClicked).
    engine::ObjectRef<engine::GameObject> rvButton;
    /// The no-thanks button (its click calls OnNoThanksClicked).
    engine::ObjectRef<engine::GameObject> noThanksButton;
    /// The ordinary rewards of the room.
    std::vector<RewardInfo> defaultRewards;
    /// The best reward, hidden in one chest.
    RewardInfo defaultBestReward;
    /// Played 0.1 s after each reward is collected.
    const engine::AudioClip* bigGemSound = nullptr;

    /// The registered panel; searched for among the active objects when none is registered.
    static ChestRoomAdapter* Instance();
    /// Whether the remote configuration switches the keys and the room on.
    static bool IsInAB();
    /// The level being played.
    static int GetCurrentLevel();
    /// Plays `clip` once through the sound service.
    static void PlaySound(const engine::AudioClip* clip);
    /// Adds coins and stores the balance at once.
    static void AddCurrency(int amount);

    /// Opens the panel on a fresh reward list; `onClose` runs once when it closes.
    void Show(std::function<void()> onClose);
    /// Closes the panel: it takes no more taps, calls back the opener at once and fades out over
    /// kCloseSeconds, then deactivates.
    void Hide();
    /// Seconds the panel takes to fade out when it closes.
    static constexpr float kCloseSeconds = 0.3f;
    /// Fades the panel's alpha to `endValue` over `duration` seconds, frame by frame.
    engine::Task<> FadeIn(float endValue, float duration);
    /// Out of room keys: the video offer now, the no-thanks button 3 s later.
    engine::Task<> ShowButtons();
    /// Hides both offer buttons and stops the pending no-thanks wait.
    void HideButtons();
    /// Asks for the rewarded video of new room keys.
    void OnRVClicked();
    /// Closes the room.
    void OnNoThanksClicked();
    /// End of the rewarded video: a full video refills the room keys.
    void OnComplete(bool success);
    /// A fresh shuffled list: the ordinary rewards and the best one.
    void InitRewards();
    /// The reward the next opened chest shows, if any is left.
    std::optional<RewardInfo> NextReward() const;
    /// Grants the reward handed out last and moves on.
    engine::Task<> CollectReward();
    /// The best reward of this visit.
    const RewardInfo& BestReward() const { return _bestReward; }
    /// Rewards not handed out yet, in draw order.
    const std::vector<RewardInfo>& RewardsLeft() const { return _rewardsLeft; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HideAtOnce();
    engine::CancellationToken NewCurrentSource();
    void CancelCurrent();

    inline static engine::ObjectRef<ChestRoomAdapter> _instance;

    RewardInfo _bestReward;
    std::function<void()> _callback;
    std::vector<RewardInfo> _rewardsLeft;
    std::optional<engine::CancellationSource> _cancellationTokenSource;
    engine::Tween _closing;
    bool _duplicate = false;
};

}  // namespace Pelkin::Meta::RVModules
