/*
 * Drives a level from menu to scene reload through one run state. Gameplay reports feed static
 * score and coin gains, and a hit or the finishing gate stops the run and starts a delayed routine
 * that leads to the fail or end screen. From there a revive resumes the run, while the menu paths
 * bank or drop the gains, report the result and reload the scene. Most collaborators are
 * singletons looked up at the moment of use and skipped when absent.
 */
#include "game/flow/GameManager.h"

#include "engine/core/Transform.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/SceneManagerTav.h"
#include "game/flow/ScoreManager.h"
#include "game/screens/UIManager.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/world/CameraController.h"
#include "game/world/FXPoolManager.h"
#include "game/world/HapticManager.h"
#include "game/world/LevelManager.h"
#include "game/world/PlayerController.h"
#include "game/world/SoundManager.h"
#include "game/world/TubeController.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace {

// Every flow sound is played with automatic volume scaling up to full volume.
void Play(SoundManager::Sound SoundManager::*sound) {
    // The sound comes as a member pointer, so the field is read only after an instance has been
    // found.
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(manager->*sound, true, 1.f);
}

int LevelNumber() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->CurrentLevelNumber() : 1;
}

void AddSaturating(std::int32_t& total, std::int64_t amount) {
    // Added in 64 bits and then clamped, so a total near the 32-bit limit sticks there instead of
    // wrapping.
    total = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{total} + amount, INT_MIN, INT_MAX));
}

}  // namespace

void GameManager::Awake() {
    ScoreManager::Load();
    CurrencyManager::Load();
}

void GameManager::Start() {
    _playerController = PlayerController::Instance();
    if (TubeController* tube = TubeController::Instance()) {
        LevelManager* level = LevelManager::Instance();
        // Tested first, so level 1 gets its own skin even if it also counts as a bonus level.
        if (LevelNumber() <= 1)
            tube->ApplySkin(tube->FirstLevelSkin);
        else if (level && level->IsBonusLevel())
            tube->ApplySkin(tube->BonusLevelTubeSkin);
        else
            tube->ApplyRandomSkin();
    }
    Gravlet::ShowBanner(nullptr);
    if (UIManager* ui = UIManager::Instance()) ui->OpenMenuScreen();
}

int GameManager::TotalObstacle() const {
    LevelManager* level = LevelManager::Instance();
    return level ? level->TotalObstacleCount() : 0;
}

void GameManager::StartGame() {
    // The state leaves MENU below, so a second press cannot report another start or reset the
    // counters of a live run.
    if (GameState != GameRunState::MENU) return;
    Gravlet::OnGameStarted(fmt::format("{0}", LevelNumber()));
    if (UIManager* ui = UIManager::Instance()) ui->OpenGameScreen();
    ObstaclePassed = 0;
    _currentEndLevelMultiplier = 0;
    GameState = GameRunState::RUNNING;
}

void GameManager::PassObstacle() {
    HapticManager::VibrateLight();
    Play(&SoundManager::soundObstaclePass);
    if (ObstaclePassed < INT_MAX) ObstaclePassed += 1;
    AddSaturating(ScoreManager::InLevelGain, 1);
    if (_playerScoreDisplay) {
        _playerScoreDisplay->setActive(true);
        if (_playerController)
            _playerScoreDisplay->transform().setPosition(_playerController->Position() + glm::vec3(0.f, 0.5f, 0.f));
    }
}

void GameManager::ObstacleHit() {
    // Leaving RUNNING at the first contact makes further contacts return here, so only one fail
    // screen is scheduled per run.
    if (GameState != GameRunState::RUNNING) return;
    GameState = GameRunState::STOPPED;
    if (_playerController) _playerController->Kill(false);
    HapticManager::VibrateFail();
    Play(&SoundManager::soundPlayerDeath);
    if (CameraController* camera = CameraController::Instance()) camera->ShakeImpact();
    startRoutine(OpenFailScreenDelayed());
}

engine::Routine GameManager::OpenFailScreenDelayed() {
    co_await engine::WaitForSeconds{1.5f};
    if (UIManager* ui = UIManager::Instance()) ui->OpenFailScreen();
}

void GameManager::PassMultiplier(int multiplier, bool finishGame) {
    // Overwritten at each gate, not added up: passing gates 2 and then 3 leaves 3.
    _currentEndLevelMultiplier = multiplier;
    HapticManager::VibrateHeavy();
    Play(finishGame ? &SoundManager::soundRewarded : &SoundManager::soundEndMultiplierPassed);
    if (FXPoolManager* fx = FXPoolManager::Instance())
        if (_playerController) fx->PlayMultiplierFX(_playerController->Position(), glm::vec3(0.f, 1.f, 0.f));
    if (!finishGame) return;

    // From here on ObstacleHit ignores contacts, so the fail path cannot start during the wait for
    // the end screen.
    GameState = GameRunState::STOPPED;
    if (_playerController) _playerController->Kill(true);
    if (_currentEndLevelMultiplier >= 2) {
        // A level without coins still pays out as one coin.
        CurrencyManager::InLevelGain = std::max(CurrencyManager::InLevelGain, 1);
        std::int32_t coinsToAdd = 0;
        // Multiplied in 64 bits before clamping. A gain of 7 at multiplier 3 hands 21 to the UI,
        // while InLevelGain itself stays 7 here.
        AddSaturating(coinsToAdd, std::int64_t{CurrencyManager::InLevelGain} * _currentEndLevelMultiplier);
        if (UIManager* ui = UIManager::Instance())
            ui->AddAndShowFinalScoreMultiplier(_currentEndLevelMultiplier, coinsToAdd);
    }
    startRoutine(FinishGameScreenDelayed());
}

engine::Routine GameManager::FinishGameScreenDelayed() {
    co_await engine::WaitForSeconds{2.5f};
    GameFinished();
}

void GameManager::GameFinished() {
    std::int32_t multiplied = 0;
    // A gain of 12 at multiplier 3 becomes 36. The product replaces the gain that
    // BackToMenuAfterWin later banks, so this must run once per level; a second call would
    // multiply again.
    AddSaturating(multiplied, std::int64_t{ScoreManager::InLevelGain} * _currentEndLevelMultiplier);
    ScoreManager::InLevelGain = multiplied;
    GameState = GameRunState::STOPPED;
    startRoutine(ShowEndGameInterstitial());
}

engine::Routine GameManager::ShowEndGameInterstitial() {
    HapticManager::VibrateSuccess();
    co_await engine::WaitForSeconds{0.2f};
    // The facade calls back exactly once, shown or not; the end screen opens either way.
    Gravlet::ShowInterstitial(
        [] {
            // Looked up when the callback arrives rather than captured beforehand, so it uses the
            // instance that exists by then.
            if (UIManager* ui = UIManager::Instance()) ui->OpenEndScreen();
        },
        false, "FS_EndGame");
}

void GameManager::Revive() {
    GameState = GameRunState::RUNNING;
    // The cleared stretch lies mostly ahead of the ball: at 100 it runs from 90 to 170.
    const float z = _playerController ? _playerController->PositionInLevel() : 0.f;
    const int removed =
        LevelManager::Instance() ? LevelManager::Instance()->DestroyObstacleBetween(z - 10.f, z + 70.f) : 0;
    // Removed obstacles count as passed, so progress can still reach the level's total: 5 passed
    // and 3 removed give 8. They earn no score, unlike those reported through PassObstacle.
    ObstaclePassed = static_cast<int>(std::min<std::int64_t>(std::int64_t{ObstaclePassed} + removed, INT_MAX));
    if (_playerController) _playerController->Revive();
    if (UIManager* ui = UIManager::Instance()) ui->OpenGameScreen();
}

// These fields are static, and a scene reload does not by itself reinitialise static data. Nothing
// is saved here, so the stored totals stay as they were.
void GameManager::DropLevelGains() {
    ScoreManager::CoinScore = 0;
    ScoreManager::InLevelGain = 0;
    ScoreManager::EndLevelBonus = 0;
    CurrencyManager::InLevelGain = 0;
}

void GameManager::BackToMenuAfterFail() {
    DropLevelGains();
    EndAndRestartGame(false);
}

void GameManager::BackToMenuSkipLevel() {
    DropLevelGains();
    if (LevelManager* level = LevelManager::Instance()) level->UpdateLevelIndexToNext();
    EndAndRestartGame(false);
}

void GameManager::BackToMenuAfterWin() {
    // Banking must come before the reload: building the game scene calls CurrencyManager::Load,
    // which re-reads the stored balance and zeroes the gain, so coins not yet saved would be lost.
    ScoreManager::ApplyGainAndSave();
    CurrencyManager::ApplyGainAndSave();
    if (LevelManager* level = LevelManager::Instance()) level->UpdateLevelIndexToNext();
    EndAndRestartGame(true);
}

void GameManager::EndAndRestartGame(bool isWon) {
    // Passing through float keeps whole numbers exact only up to 16777216; a score of 16777217 is
    // reported as 16777216.
    const auto score = static_cast<double>(static_cast<float>(ScoreManager::Base));
    Gravlet::OnGameFinished(isWon, score, fmt::format("{0}", LevelNumber()));
    SceneManagerTav::LoadGameScene();
}
