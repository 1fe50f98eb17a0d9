#pragma once

#include "engine/async/Prepared.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/world/Coin.h"
#include "game/world/FinishLine.h"
#include "game/world/LevelTables.h"
#include "game/world/Obstacle.h"
#include "game/world/Tube.h"

#include <string>
#include <vector>

class CameraController;
class LevelManager;
class PlayerController;
class PlayerScoreDisplay;
class TubeController;

/// The authored look and data of the level world, for scene builders and tests: the tube segment and
/// skins, the obstacles, the coin, both finish lines, the ball with its skins and trails, and the
/// generator's weighted tables.
class WorldTemplates {
public:
    /// Inner radius of the tube; everything on the wall is placed against it.
    static constexpr float TubeRadius = 4.f;
    /// Radius of the ball.
    static constexpr float BallRadius = 0.45f;
    /// Length of one tube segment.
    static constexpr float SegmentLength = 25.f;

    /// A tube segment with its renderer.
    static engine::Template<Tube> TubeSegment();
    /// Gives `tube` the segment template and the calm first-level, festive bonus and five ordinary skins.
    static void AssignTube(TubeController& tube);

    /// A ring wall with an opening of `openingDegrees` centred straight below.
    static engine::Template<Obstacle> RingObstacle(float openingDegrees = 70.f);
    /// A ring of 16 cube slots on the tube wall.
    static engine::Template<Obstacle> CubesObstacle();
    /// A gold coin standing on the wall.
    static engine::Template<Coin> CoinTemplate();
    /// Four swinging gates x2 to x5, the last one final.
    static engine::Template<FinishLine> FinishMultiplier();
    /// One fixed gate across the whole tube, x1 and final.
    static engine::Template<FinishLine> FinishSimple();
    /// Gives `level` the tables (built-in ones by default) with the templates they name, and the coin and
    /// finish-line templates.
    static void AssignLevelData(LevelManager& level, const LevelTables& tables = LevelTables::BuiltIn());

    /// Builds the ball hierarchy under `parent` with its default skin and trail.
    static PlayerController& BuildPlayer(engine::Transform* parent = nullptr);
    /// Builds the score figure that pops up over `player`'s ball, switched off until an obstacle is passed.
    static PlayerScoreDisplay& BuildPlayerScoreDisplay(PlayerController& player);
    /// Builds the game camera behind and above the ball (turning with it) and its shake controller.
    static CameraController& BuildCamera(PlayerController& player);
    /// Registers the ball and trail skin objects that the shop's items name.
    static void RegisterSkinObjects();
    /// Starts making the run's skin pictures (ball and trail skins, tube skins) on worker threads, so that
    /// RegisterSkinObjects and AssignTube only take them; without it they make them when called. The app calls
    /// it before its window opens.
    static void PrepareContent();
    /// A ball skin object dressed in `pattern` colours; `checks` for a chequered ball, else stripes.
    static engine::Template<engine::GameObject> BallSkin(const std::string& name, glm::vec4 a, glm::vec4 b,
                                                         bool checks);
    /// A trail skin object fading from `head` to transparent `tail`.
    static engine::Template<engine::GameObject> TrailSkin(const std::string& name, glm::vec4 head, glm::vec4 tail);

private:
    static engine::Template<Obstacle> MakeRingObstacle(float openingDegrees);
    static std::vector<engine::Template<engine::GameObject>> MakeSkinObjects();
    struct TubeSkins;
    static TubeSkins MakeTubeSkins();
    static engine::Prepared<TubeSkins>& PreparedTubeSkins();
    static engine::Prepared<std::vector<engine::Template<engine::GameObject>>>& PreparedSkinObjects();
};
