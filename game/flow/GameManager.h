#pragma once

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/SingletonMB.h"

#include <cstdint>

class PlayerController;

/// The game flow of one level: the run state, the gameplay reports (obstacle hit or passed, gate reached),
/// the win, fail, revive, skip and back-to-menu paths with their delays, the level's start and end events
/// to the SDK, and the scene reload that ends every level.
class GameManager : public Pelkin::Pattern::SingletonMB<GameManager> {
public:
    /// Run state of the level.
    enum class GameRunState : std::int32_t { MENU = 0, RUNNING = 1, STOPPED = 2 };

    /// The ball, taken at scene start.
    engine::ObjectRef<PlayerController> _playerController;
    /// Small score display switched on and moved above the ball at each passed obstacle (scene data).
    engine::ObjectRef<engine::GameObject> _playerScoreDisplay;
    /// Degrees of ball rotation per pixel of horizontal finger movement.
    float PlayerRotationSpeed = 0.38f;

    /// Run state of the level.
    GameRunState GameState = GameRunState::MENU;
    /// Obstacles passed in this level, including those a revive removed; read by the progress bar.
    int ObstaclePassed = 0;
    /// Obstacles the generator placed in this level.
    int TotalObstacle() const;
    /// The multiplier of the last finish gate reached.
    int CurrentEndLevelMultiplier() const { return _currentEndLevelMultiplier; }

    /// Play pressed in the menu: starts the run. Ignored unless in MENU.
    void StartGame();
    /// The ball hit an obstacle: kills it; the fail screen follows after 1.5 s. Ignored unless RUNNING.
    void ObstacleHit();
    /// The ball got past an obstacle: one obstacle and one score point.
    void PassObstacle();
    /// A finish gate was reached; with `finishGame` the level ends and GameFinished follows after 2.5 s.
    void PassMultiplier(int multiplier, bool finishGame);
    /// Multiplies the level score, asks for the end-of-level interstitial, then opens the end screen.
    void GameFinished();
    /// A revive video completed: clears the obstacles around the ball and resumes the run.
    void Revive();
    /// Leaves a failed level: drops its gains; the same level comes again.
    void BackToMenuAfterFail();
    /// Skips a failed level after a completed video: drops its gains; the next level comes.
    void BackToMenuSkipLevel();
    /// Leaves a won level: banks its gains; the next level comes.
    void BackToMenuAfterWin();
    /// Reports the level's end and reloads the game scene.
    void EndAndRestartGame(bool isWon);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine OpenFailScreenDelayed();
    engine::Routine FinishGameScreenDelayed();
    engine::Routine ShowEndGameInterstitial();
    void DropLevelGains();

    int _currentEndLevelMultiplier = 1;
};
