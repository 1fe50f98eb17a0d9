#include "game/scenes/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/LevelManager.h"
#include "game/world/ObstacleCubes.h"
#include "game/world/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace {

/// How far past an obstacle or gate (its z) the ball is clear of it: the deepest obstacle reaches 0.7 units
/// behind its z, the ball 0.45 units behind its centre.
constexpr float ClearDistance = 1.2f;
/// The longest look ahead in seconds; an obstacle further away (or a ball that does not move) is aimed at as
/// it will be then.
constexpr float MaxLookAhead = 3.f;
/// Faster than anything in the level turns (degrees per second): an angle that changes faster from one frame to
/// the next has jumped (a part set to its start angle), and what was seen before says nothing about what comes.
constexpr float MaxTurnRate = 1000.f;
/// A way between cubes this wide (centre to centre) leaves the ball as much room as a ring's opening; a wider
/// one is no safer, so among such ways the nearest is taken.
constexpr float ComfortableGap = 90.f;
/// Where the finger presses, as fractions of the screen height from the top, in order of preference: the lower
/// middle of the screen, where a thumb rests and the in-game screen shows no control.
constexpr float PressHeights[] = {0.75f, 0.85f, 0.65f, 0.55f, 0.45f};
/// The finger is lifted this close to either side of the screen.
constexpr float EdgeMargin = 1.f;

float Wrap180(float degrees) {
    const float d = std::fmod(degrees + 180.f, 360.f);
    return (d < 0.f ? d + 360.f : d) - 180.f;
}

}  // namespace

void Autopilot::OnEnable() {
    // Fingers can be dropped from under it (focus lost, app paused): it then presses again.
    _pointerSubscription = engine::Input::addPointerListener([this](const engine::PointerEvent& e) {
        if (e.pointerId == FingerId && e.type == engine::PointerEventType::Up) _held = false;
    });
}

void Autopilot::OnDisable() {
    Lift();
    engine::Input::removePointerListener(_pointerSubscription);
    _pointerSubscription = 0;
    _watch = Watch{};
}

void Autopilot::Update() {
    GameManager* game = GameManager::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!game || !player || game->GameState != GameManager::GameRunState::RUNNING) {
        // Between runs a player's thumb is off the screen.
        Lift();
        _watch = Watch{};
        return;
    }
    const float ballZ = player->PositionInLevel();
    const float dt = engine::Time::deltaTime();
    const float speed = RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed;
    // Contacts sweep the ball along a straight line over its whole move of a frame, the turn of that frame
    // included: it turns away from an obstacle only once the start of that move is clear of it.
    Sight sight;
    if (!Look(ballZ - std::max(speed, 0.f) * dt, sight)) return;
    Observe(sight);

    const float arrival = speed > 0.f ? std::clamp((sight.z - ballZ) / speed, 0.f, MaxLookAhead) : 0.f;
    // The turning part moves once more this frame after the finger, before contacts are checked.
    const float part = Predict(sight, arrival + dt);
    const float angle = player->Angle();
    const float target = sight.obstacle ? Opening(*sight.obstacle, part, angle) : part;
    const float perPixel = game->PlayerRotationSpeed;
    if (std::fabs(perPixel) < 1e-6f) return;  // no drag turns the ball
    if (!(MaxSwipeSpeed >= 0.f) || !std::isfinite(MaxSwipeSpeed)) {
        engine::Log::error("Autopilot: MaxSwipeSpeed {} is not a finger speed; using {}", MaxSwipeSpeed,
                           DefaultSwipeSpeed);
        MaxSwipeSpeed = DefaultSwipeSpeed;
    }
    const float reach = MaxSwipeSpeed * dt;
    Drag(std::clamp(Wrap180(target - angle) / perPixel, -reach, reach));
}

bool Autopilot::Look(float clearZ, Sight& sight) {
    LevelManager* level = LevelManager::Instance();
    if (!level) return false;
    for (const auto& placed : level->PlacedObstacles()) {
        Obstacle* obstacle = placed.get();
        if (!obstacle || !obstacle->_container) continue;
        const float z = obstacle->transform().position().z;
        if (z + ClearDistance < clearZ) continue;
        if (!obstacle->IsVisible()) return false;  // not shown yet: nothing to aim at
        sight.thing = obstacle;
        sight.obstacle = obstacle;
        sight.z = z;
        sight.angle = obstacle->_container->eulerAngles().z;
        // A yoyo swings about its base angle; the other turns settle at theirs (random cube patterns never turn).
        sight.motion = obstacle->RotationType() == ObstacleRotationType::YOYO ? Motion::Bouncing : Motion::Settling;
        sight.middle = obstacle->AngleBase();
        return true;
    }
    FinishLine* finish = level->PlacedFinish();
    if (!finish) return false;
    _gates.clear();
    finish->gameObject().getComponentsInChildren(_gates);
    for (FinishLineMultiplier* gate : _gates) {
        if (!gate->_container) continue;
        const float z = gate->transform().position().z;
        if (z + ClearDistance < clearZ) continue;
        sight.thing = gate;
        sight.obstacle = nullptr;
        sight.z = z;
        // A gate's opening is centred on its swinging part's angle.
        sight.angle = gate->_container->transform().eulerAngles().z;
        sight.motion = Motion::Smooth;
        sight.middle = 0.f;
        return true;
    }
    return false;
}

void Autopilot::Observe(const Sight& sight) {
    Watch& w = _watch;
    if (w.thing.get() != sight.thing) {
        w = Watch{};
        w.thing = sight.thing;
    }
    const double now = engine::Time::time();
    float angle = sight.angle;
    if (w.count > 0) {
        const int last = w.count - 1;
        const double dt = now - w.time[last];
        if (dt <= 1e-6) return;  // no time passed (a paused or zero step): nothing new seen
        angle = w.angle[last] + Wrap180(sight.angle - w.angle[last]);
        if (std::fabs(angle - w.angle[last]) > MaxTurnRate * dt) w.count = 0;
    }
    if (w.count == Watch::Size) {
        std::move(w.time.begin() + 1, w.time.end(), w.time.begin());
        std::move(w.angle.begin() + 1, w.angle.end(), w.angle.begin());
        --w.count;
    }
    w.time[static_cast<std::size_t>(w.count)] = now;
    w.angle[static_cast<std::size_t>(w.count)] = angle;
    ++w.count;
}

void Autopilot::Estimate(float& speed, float& acceleration) const {
    const Watch& w = _watch;
    speed = 0.f;
    acceleration = 0.f;
    const int n = w.count;
    if (n < 2) return;
    const auto at = [](const auto& values, int k) { return values[static_cast<std::size_t>(k)]; };
    const auto span = [&](int from, int to) { return static_cast<float>(at(w.time, to) - at(w.time, from)); };
    const auto slope = [&](int k) { return (at(w.angle, k) - at(w.angle, k - 1)) / span(k - 1, k); };
    if (n >= 3) {
        // The median of the last few: a bounce spoils the one or two that straddle it.
        std::array<float, 5> seen{};
        int m = 0;
        for (int k = std::max(2, n - 5); k < n; ++k)
            seen[static_cast<std::size_t>(m++)] = 2.f * (slope(k) - slope(k - 1)) / span(k - 2, k);
        std::nth_element(seen.begin(), seen.begin() + m / 2, seen.begin() + m);
        acceleration = seen[static_cast<std::size_t>(m / 2)];
    }
    // The last slope is the speed halfway through the last frame.
    speed = slope(n - 1) + acceleration * span(n - 2, n - 1) * 0.5f;
}

float Autopilot::Predict(const Sight& sight, float ahead) const {
    float v = 0.f;
    float a = 0.f;
    Estimate(v, a);
    const auto path = [&](float t) { return sight.angle + v * t + 0.5f * a * t * t; };
    switch (sight.motion) {
        case Motion::Settling:
            // Slowing down: it stops where the speed runs out. Speeding up is not how these turns move: the speed
            // is kept rather than a doubtful pull.
            if (v * a >= 0.f) return sight.angle + v * ahead;
            return path(std::min(ahead, -v / a));
        case Motion::Bouncing: {
            if (std::fabs(a) < 1e-3f) return sight.angle + v * ahead;
            // The pull always points one way. Against it the swing slows, stops and comes back; at the mirror of
            // that stop about the middle it bounces, and from there retraces the same path.
            const float stop = sight.angle - v * v / (2.f * a);
            const float wall = 2.f * sight.middle - stop - sight.angle;  // from here
            if (wall * a <= 0.f) return path(ahead);
            const float hit = (-v + std::copysign(std::sqrt(v * v + 2.f * a * wall), a)) / a;
            return path(ahead <= hit ? ahead : 2.f * hit - ahead);
        }
        case Motion::Smooth:
            return path(ahead);
    }
    return sight.angle;
}

float Autopilot::Opening(const Obstacle& obstacle, float partAngle, float from) {
    const auto* cubes = dynamic_cast<const ObstacleCubes*>(&obstacle);
    if (!cubes) return partAngle;  // a ring's opening is centred on its turning part's angle
    const auto& parts = cubes->_cubeList;
    const int n = static_cast<int>(parts.size());
    const auto raised = [&](int i) {
        const ObstacleCubePart* part = parts[static_cast<std::size_t>(i % n)].get();
        return part && part->gameObject().activeSelf();
    };
    int first = 0;
    while (first < n && !raised(first)) ++first;
    if (first == n) return from;  // no cube raised: the way is open everywhere
    const float slot = 360.f / static_cast<float>(n);
    float best = from;
    float bestWidth = -1.f;
    float bestDistance = 0.f;
    // Walk the raised cubes in order; the way through each space between two of them is its middle.
    int i = first;
    do {
        int gap = 1;
        while (gap < n && !raised(i + gap)) ++gap;
        const float width = std::min(slot * static_cast<float>(gap), ComfortableGap);
        const float middle = partAngle + slot * (static_cast<float>(i) + 0.5f * static_cast<float>(gap));
        const float distance = std::fabs(Wrap180(middle - from));
        if (width > bestWidth + 1e-3f || (width > bestWidth - 1e-3f && distance < bestDistance)) {
            best = middle;
            bestWidth = width;
            bestDistance = distance;
        }
        i = (i + gap) % n;
    } while (i != first);
    return best;
}

void Autopilot::Drag(float pixels) {
    if (std::fabs(pixels) < 1e-3f) return;
    if (!_held && !Press()) return;
    const float width = static_cast<float>(engine::UiSystem::screenSize().x);
    const float wanted = _finger.x + pixels;
    const float x = std::clamp(wanted, EdgeMargin, width - EdgeMargin);
    if (x != _finger.x) {
        _finger.x = x;
        engine::Input::fingerMove(FingerId, _finger);
    }
    // Where it would leave the screen the thumb comes off; it presses again in the middle on the next frame.
    if (x != wanted) Lift();
}

bool Autopilot::Press() {
    // The oldest finger on the screen steers: pressed under another one, this finger would turn nothing.
    if (engine::Input::touchCount() > 0) return false;
    const glm::vec2 screen(engine::UiSystem::screenSize());
    for (const float height : PressHeights) {
        const glm::vec2 point{screen.x * 0.5f, screen.y * height};
        if (engine::UiSystem::raycast(engine::UiSystem::toScreen(point))) continue;
        _finger = point;
        _held = true;
        engine::Input::fingerDown(FingerId, point);
        return true;
    }
    if (!_warnedNoPlace)
        engine::Log::warning("Autopilot: a control covers every place its finger could press; it does not steer");
    _warnedNoPlace = true;
    return false;
}

void Autopilot::Lift() {
    if (!_held) return;
    _held = false;
    engine::Input::fingerUp(FingerId, _finger);
}

void Autopilot::Switch(engine::ObjectRef<Autopilot>& pilot, bool on) {
    if (on == static_cast<bool>(pilot)) return;
    if (!on) {
        engine::Destroy(*pilot);
        pilot = nullptr;
        return;
    }
    engine::GameObject& object = engine::GameObject::create("Automation");
    engine::DontDestroyOnLoad(object);
    pilot = &object.addComponent<Autopilot>();
}
