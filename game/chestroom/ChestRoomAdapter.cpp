#include "game/chestroom/ChestRoomAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Queries.h"
#include "engine/core/Random.h"
#include "engine/ui/UiTweens.h"
#include "game/chestroom/ChestRoomView.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletPlacements.h"
#include "game/world/LevelManager.h"
#include "game/world/SoundManager.h"

#include <glm/common.hpp>

#include <array>
#include <utility>

namespace Pelkin::Meta::RVModules {

namespace {

// The sound service keeps a pointer to the record it plays until the play frees its slot, so each clip
// gets one lasting record instead of a temporary per call.
SoundManager::Sound& SoundRecordFor(const engine::AudioClip* clip) {
    static std::array<SoundManager::Sound, 8> records{};
    for (SoundManager::Sound& r : records)
        if (r.clip == clip) return r;
    for (SoundManager::Sound& r : records)
        if (!r.clip) {
            r.clip = clip;
            return r;
        }
    static SoundManager::Sound overflow{};
    overflow.clip = clip;
    return overflow;
}

}  // namespace

ChestRoomAdapter* ChestRoomAdapter::Instance() {
    if (ChestRoomAdapter* registered = _instance.get()) return registered;
    _instance = engine::findFirstActive<ChestRoomAdapter>();
    return _instance.get();
}

bool ChestRoomAdapter::IsInAB() { return RemoteConfigLoader::ChestRoomConfig.IsEnabled; }

int ChestRoomAdapter::GetCurrentLevel() {
    if (LevelManager* level = LevelManager::Instance()) return level->CurrentLevelNumber();
    // Outside the game scene (the menu of a scene without a level) the stored number is the same answer.
    return LevelManager::StoredLevelNumber();
}

void ChestRoomAdapter::PlaySound(const engine::AudioClip* clip) {
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds || !clip) return;
    sounds->PlaySound(SoundRecordFor(clip), true, 1.f);
}

void ChestRoomAdapter::AddCurrency(int amount) {
    CurrencyManager::Amount += amount;
    CurrencyManager::Save();
}

void ChestRoomAdapter::Awake() {
    if (ChestRoomAdapter* registered = _instance.get(); registered && registered != this) {
        _duplicate = true;
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
    HideAtOnce();
}

void ChestRoomAdapter::OnDestroy() {
    if (_duplicate) return;
    CancelCurrent();
}

void ChestRoomAdapter::HideAtOnce() {
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = 0.f;
        group->interactable = false;
        group->blocksRaycasts = true;
    }
    gameObject().setActive(false);
}

engine::CancellationToken ChestRoomAdapter::NewCurrentSource() {
    // Replaced, not cancelled: a wait begun on the previous source runs on.
    _cancellationTokenSource.emplace();
    return _cancellationTokenSource->token();
}

void ChestRoomAdapter::CancelCurrent() {
    if (_cancellationTokenSource) _cancellationTokenSource->cancel();
}

void ChestRoomAdapter::Show(std::function<void()> onClose) {
    _callback = std::move(onClose);
    InitRewards();
    _closing.kill();  // opened again while it was fading out
    gameObject().setActive(true);
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    [[maybe_unused]] auto fading = FadeIn(1.f, 0.5f);
    if (engine::GameObject* rv = rvButton.get()) rv->setActive(false);
    if (engine::GameObject* no = noThanksButton.get()) no->setActive(false);
    if (ChestRoomView* view = chestRoomView.get()) view->OnOpen();
}

void ChestRoomAdapter::Hide() {
    CancelCurrent();
    engine::CanvasGroup* group = canvasGroup.get();
    if (group && gameObject().activeInHierarchy()) {
        // It leaves instead of vanishing, and lets taps through at once to what its opener shows under it.
        group->interactable = false;
        group->blocksRaycasts = false;
        _closing.kill();
        _closing = engine::tweenAlpha(*group, 0.f, kCloseSeconds)
                       .setEase(engine::Ease::InQuad)
                       .setUnscaledTime()
                       .OnComplete([this] { HideAtOnce(); });
    } else {
        HideAtOnce();
    }
    // Taken before the call: the opener hears of each closing once, even if a late close follows.
    std::function<void()> callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback();
}

engine::Task<> ChestRoomAdapter::FadeIn(float endValue, float duration) {
    NewCurrentSource();
    const engine::ObjectRef<ChestRoomAdapter> self(this);
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) co_return;
    const float base = group->alpha;
    float t = 0.f;
    while (true) {
        if (t >= duration) {
            group->alpha = endValue;
            co_return;
        }
        group->alpha = base + glm::clamp(t / duration, 0.f, 1.f) * (endValue - base);
        co_await engine::delayFrames(1);
        // Only the source current now counts: a later Show or Hide replaces or cancels it.
        if (!self.get() || !canvasGroup.get() || _cancellationTokenSource->isCancellationRequested()) co_return;
        group = canvasGroup.get();
        t += engine::Time::unscaledDeltaTime();
    }
}

engine::Task<> ChestRoomAdapter::ShowButtons() {
    if (engine::GameObject* rv = rvButton.get()) rv->setActive(true);
    if (engine::GameObject* no = noThanksButton.get()) no->setActive(false);
    const engine::ObjectRef<ChestRoomAdapter> self(this);
    co_await engine::delayRealtime(3.f, NewCurrentSource());
    if (!self.get()) co_return;
    if (engine::GameObject* no = noThanksButton.get()) no->setActive(true);
}

void ChestRoomAdapter::HideButtons() {
    CancelCurrent();
    if (engine::GameObject* rv = rvButton.get()) rv->setActive(false);
    if (engine::GameObject* no = noThanksButton.get()) no->setActive(false);
}

void ChestRoomAdapter::OnRVClicked() {
    const engine::ObjectRef<ChestRoomAdapter> self(this);
    Gravlet::ShowRewardedVideo(
        [self](bool success) {
            if (ChestRoomAdapter* panel = self.get()) panel->OnComplete(success);
        },
        GravletPlacements::ChestRoom);
}

void ChestRoomAdapter::OnNoThanksClicked() { Hide(); }

void ChestRoomAdapter::OnComplete(bool success) {
    if (!success) return;
    HideButtons();
    if (ChestRoomView* view = chestRoomView.get()) view->FillUpKeys();
}

void ChestRoomAdapter::InitRewards() {
    _bestReward = defaultBestReward;
    _rewardsLeft = defaultRewards;
    _rewardsLeft.push_back(_bestReward);
    const int count = static_cast<int>(_rewardsLeft.size());
    for (int i = 0; i < count; ++i) {
        const int j = engine::Random::range(0, count);
        std::swap(_rewardsLeft[static_cast<std::size_t>(i)], _rewardsLeft[static_cast<std::size_t>(j)]);
    }
}

std::optional<RewardInfo> ChestRoomAdapter::NextReward() const {
    if (_rewardsLeft.empty()) return std::nullopt;
    return _rewardsLeft.front();
}

engine::Task<> ChestRoomAdapter::CollectReward() {
    // More chests than rewards is a scene fault: such a chest grants nothing, and the room goes on.
    if (!_rewardsLeft.empty()) {
        AddCurrency(_rewardsLeft.front().amount);
        _rewardsLeft.erase(_rewardsLeft.begin());
    } else {
        engine::Log::warning("ChestRoomAdapter: a chest opened after every reward was handed out");
    }
    if (ChestRoomView* view = chestRoomView.get()) [[maybe_unused]]
        auto next = view->OnChestOpened();
    const engine::ObjectRef<ChestRoomAdapter> self(this);
    co_await engine::delayRealtime(0.1f, NewCurrentSource());
    if (!self.get()) co_return;
    PlaySound(bigGemSound);
}

}  // namespace Pelkin::Meta::RVModules
