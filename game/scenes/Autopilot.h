#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

class FinishLineMultiplier;
class Obstacle;

/// The automation runner's and the whole-level tests' player. It steers as a player does: with one finger of its
/// own, pressed where the screen has no control and dragged sideways through engine::Input, by the pixels that
/// turn the ball (at GameManager::PlayerRotationSpeed) to where the next obstacle's opening will be when the ball
/// gets there, then to the next gate's opening. The finger moves no faster than a quick swipe and is lifted and
/// pressed again in the middle when it would leave the screen's width, so it can miss like a player; it is lifted
/// when the run stops and when the autopilot is switched off or removed.
class Autopilot : public engine::Component {
public:
    /// Its finger: far from the small ids tests tap with and from the hashed ids of real touches.
    static constexpr std::int64_t FingerId = std::numeric_limits<std::int64_t>::max();
    /// Fastest finger movement in pixels per second: a quick thumb swipe, about 1140 degrees of turn a second at
    /// the default 0.38 degrees per pixel.
    static constexpr float DefaultSwipeSpeed = 3000.f;
    /// Its finger's top speed, pixels per second; one that is no speed (negative, not finite) is logged and
    /// replaced by the default.
    float MaxSwipeSpeed = DefaultSwipeSpeed;

    /// Switches the autopilot `pilot` refers to on (made on an object of its own that survives scene loads) or off
    /// (destroyed); nothing when it already is so. For the runners that steer a whole game with it.
    static void Switch(engine::ObjectRef<Autopilot>& pilot, bool on);

    /// Whether its finger is on the screen, and where (Input pixels, y down).
    bool FingerHeld() const { return _held; }
    glm::vec2 FingerPosition() const { return _finger; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// How what it watches moves, as a player learns it: a turn that settles where it slows to a stop; a swing
    /// about a middle that comes back from where it slows and bounces where it is fastest (a yoyo obstacle);
    /// a smooth swing to and fro (a gate).
    enum class Motion { Settling, Bouncing, Smooth };
    /// The next thing to get through: where it stands, the angle of its turning part and how that part moves.
    struct Sight {
        engine::Component* thing = nullptr;
        const Obstacle* obstacle = nullptr;  // null for a gate
        float z = 0.f;
        float angle = 0.f;
        Motion motion = Motion::Settling;
        float middle = 0.f;
    };
    /// The angles seen of the watched thing's turning part over the last frames, unwrapped, oldest first.
    struct Watch {
        static constexpr int Size = 8;
        engine::ObjectRef<engine::Component> thing;
        int count = 0;
        std::array<double, Size> time{};
        std::array<float, Size> angle{};
    };

    /// The first obstacle, or else gate, that a ball at `clearZ` is not clear of yet; false when there is none
    /// or it has not shown itself.
    bool Look(float clearZ, Sight& sight);
    /// Adds this frame's angle of the sight's turning part to what was seen of it (a new thing starts afresh).
    void Observe(const Sight& sight);
    /// Angular speed (degrees per second) and acceleration of the watched part now.
    void Estimate(float& speed, float& acceleration) const;
    /// Where the watched part will be `ahead` seconds from now.
    float Predict(const Sight& sight, float ahead) const;
    /// The angle for the ball through an obstacle whose turning part stands at `partAngle`: the middle of a ring's
    /// opening, or of the widest way between a cube obstacle's raised cubes (the nearest to `from` among equals).
    static float Opening(const Obstacle& obstacle, float partAngle, float from);

    /// Moves the finger by `pixels` sideways, pressing it first if needed.
    void Drag(float pixels);
    bool Press();
    void Lift();

    bool _held = false;
    glm::vec2 _finger{0.f};
    bool _warnedNoPlace = false;
    int _pointerSubscription = 0;
    Watch _watch;
    std::vector<FinishLineMultiplier*> _gates;
};
