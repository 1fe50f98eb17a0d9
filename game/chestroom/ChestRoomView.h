#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

#include <optional>

namespace Pelkin::Meta::RVModules {

class BestRewardArea;
class Chest;
class ChestArea;
class KeyArea;

/// The chest room's content: the grid of chests, the row of room keys and the best-reward picture; decides
/// what follows each opened chest.
class ChestRoomView : public engine::Component {
public:
    engine::ObjectRef<ChestArea> chestArea;
    engine::ObjectRef<KeyArea> keyArea;
    engine::ObjectRef<BestRewardArea> bestRewardArea;
    /// Played when a chest's lid is open.
    const engine::AudioClip* chestOpenSound = nullptr;
    /// Room keys per set.
    int keysMax = 3;
    /// Chests in the grid.
    int chestsMax = 9;
    /// The chest opened last.
    engine::ObjectRef<Chest> currentChest;

    /// Resets the grid, the best reward and the key row for a new visit.
    void OnOpen();
    /// A full set of room keys again.
    void FillUpKeys();
    /// Spends a room key on `chest` and opens it; nothing without a key.
    void UseAKey(Chest& chest);
    /// The lid of `chest` is open: hand out its reward.
    void OpenChest(Chest& chest);
    /// Feedback and payout of the reward just handed out.
    void PlayCollect();
    /// After each opened chest: the video offer when keys ran out, or the closing once all are open.
    engine::Task<> OnChestOpened();

protected:
    void OnDestroy() override;

private:
    bool _lastChestHasOpened = false;
    std::optional<engine::CancellationSource> _cancellationTokenSource;
};

}  // namespace Pelkin::Meta::RVModules
